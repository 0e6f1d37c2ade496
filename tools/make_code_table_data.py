#!/usr/bin/env python3
"""Writes src/record/code_table_data.cpp, the rows of the built-in code tables.

Usage: tools/make_code_table_data.py ROW_LISTS.md [MORE.md ...] > src/record/code_table_data.cpp

The row lists are read mechanically from the given text files, so that no code or short
name is retyped by hand:
  - the language rows: one line of "code short-name" items joined by "; ", in slot order
    ("xxx (no short name)" for a row without one);
  - the full names of the local "9xx" codes: one line of "9xx full name" items;
  - rows quoted whole, as "code|field|...|", which are taken as they stand;
  - the relator codes in slot order (a line of three-digit codes joined by ", ") and the
    slots of the rows that carry an abbreviation ("ccc|term|abbr.|" (slot N));
  - the country codes in slot order (a line of two-letter codes joined by ", ");
  - where present, the lists of distinct codes, which the rows are checked against.

The full names of the other language rows, which no operation of the program reads, are
the Russian names of Debian's iso-codes package (ISO 639-2 with its Russian translation,
LGPL-2.1-or-later), the synonym that best fits each row's short name, with our own names
where iso-codes has none or none that fits. The relator terms and the surname forms are
our own, below. Running the script needs iso-codes (apt-get install iso-codes); the build
does not, since the output is committed.
"""

import gettext
import json
import re
import sys

ISO_JSON = "/usr/share/iso-codes/json/iso_639-2.json"
ISO_RU_MO = "/usr/share/locale/ru/LC_MESSAGES/iso_639-2.mo"

LANGUAGE_SLOTS, LANGUAGE_CAPACITY, LANGUAGE_ROWS = 650, 64, 622
RELATOR_SLOTS, RELATOR_CAPACITY, RELATOR_ROWS = 200, 99, 192
COUNTRY_SLOTS, COUNTRY_CAPACITY, COUNTRY_ROWS = 300, 2, 256
NAME_FORM_SLOTS, NAME_FORM_CAPACITY, NAME_FORMS, NAME_FORM_GAP = 300, 29, 262, 108

# Full names for rows whose short name iso-codes does not name (keyed by code and short
# name), and for codes iso-codes lacks.
FULL_NAME_BY_ROW = {
    ("amh", "Амаринья"): "амаринья",
    ("ang", "Англ.сакс"): "англосаксонский",
    ("ang", "Др.англ"): "древнеанглийский",
    ("arc", "Арамейск"): "арамейский",
    ("ath", "Атапач"): "атапачские языки",
    ("afa", "Афразийск"): "афразийские языки",
    ("nah", "Ацтек"): "ацтекские языки",
    ("krc", "Балкар"): "балкарский",
    ("bam", "Бамана"): "бамана",
    ("vot", "Вотяцк"): "вотяцкий",
    ("vot", "Удмурт"): "удмуртский",
    ("gez", "Эфиоп"): "эфиопский (геэз)",
    ("alt", "Горн.-алт"): "горно-алтайский",
    ("alt", "Ойрот"): "ойротский",
    ("alt", "Алт"): "алтайский",
    ("oss", "Дигор"): "дигорский",
    ("zza", "Димли"): "димли",
    ("sgn", "Знаков"): "знаковые языки",
    ("kbd", "Каб-черк"): "кабардино-черкесский",
    ("kbd", "Черкес"): "черкесский",
    ("car", "Кариб"): "карибский",
    ("wel", "Кимр"): "кимрский",
    ("wel", "Уэльс"): "уэльский",
    ("myn", "Киче"): "киче",
    ("kos", "Кусайе"): "кусайе",
    ("kon", "Лаади"): "лаади",
    ("fiu", "Ливск"): "ливский",
    ("mdf", "Мордов-мокша"): "мордовский (мокша)",
    ("myv", "Мордов-эрзя"): "мордовский (эрзя)",
    ("son", "Нигерийск"): "нигерийский",
    ("dut", "Нидерл"): "нидерландский",
    ("dum", "Нидерл. ср."): "средненидерландский (ок. 1050-1350)",
    ("nno", "Новонорв"): "новонорвежский",
    ("nno", "Нюнорск"): "нюнорск",
    ("ota", "Осман"): "османский",
    ("sel", "Остяк"): "остяцко-самоедский",
    ("roh", "Ретороман"): "ретороманский",
    ("roa", "Роман"): "романские языки",
    ("kin", "Руанда"): "руанда",
    ("sms", "Колта-саам"): "колтта-саамский",
    ("mis", "Смешанные"): "смешанные языки",
    ("ine", "Староарийск"): "староарийский",
    ("gem", "Старошведск"): "старошведский",
    ("map", "Старояпонск"): "старояпонский",
    ("per", "Фарси"): "фарси",
    ("fry", "Фриз"): "фризский",
    ("cau", "Бацб"): "бацбийский",
    ("kal", "Эскимос. (гренл.)"): "эскимосский (гренландский)",
    ("ira", "Ягноб"): "ягнобский",
    ("kom", "Коми-зырян"): "коми-зырянский",
    ("cme", "Чамск"): "чамский",
    ("esk", "Эскимос"): "эскимосский",
    ("eth", "Эфиоп"): "эфиопский",
    ("mol", "Молдав"): "молдавский",
    ("scr", "Cерб.-хорв"): "сербскохорватский",
    ("scr", "Хорват"): "хорватский",
    ("scc", "Cерб.-хорв"): "сербскохорватский",
    ("scc", "Серб"): "сербский",
}

# Relator terms in slot order, each with the code it belongs to (checked against the
# code list read from the input).
RELATOR_TERMS = [
    ("000", "Функция не определена"), ("070", "Автор"), ("010", "Автор адаптации"),
    ("450", "Автор дарственной надписи"), ("090", "Автор диалогов"), ("245", "Автор идеи"),
    ("480", "Автор либретто"), ("675", "Автор отзыва"), ("584", "Автор патента"),
    ("290", "Автор посвящения"), ("075", "Автор послесловия"), ("080", "Автор предисловия"),
    ("770", "Автор сопроводительного материала"), ("072", "Автор цитат"),
    ("725", "Агентство по стандартизации"), ("660", "Адресат"), ("005", "Актер"),
    ("018", "Аниматор"), ("020", "Аннотатор"), ("030", "Аранжировщик"),
    ("535", "Артист пантомимы"), ("060", "Ассоциированное имя"), ("065", "Аукционист"),
    ("100", "Библиографический предшественник"), ("390", "Бывший владелец"),
    ("080", "Введение, автор"), ("605", "Ведущий"), ("260", "Владелец авторского права"),
    ("587", "Владелец патента"), ("755", "Вокалист"), ("651", "Выпускающий редактор"),
    ("350", "Гравер"), ("760", "Гравер по дереву"), ("530", "Гравер по металлу"),
    ("350", "Гравировщик"), ("320", "Даритель"), ("450", "Дарственная надпись, автор"),
    ("090", "Диалоги, автор"), ("410", "Дизайнер-график"), ("440", "Иллюстратор"),
    ("550", "Диктор"), ("250", "Дирижер"), ("303", "Диск-жокей"), ("633", "Дублер"),
    ("400", "Заказчик"), ("633", "Звукооператор"), ("560", "Идейный вдохновитель"),
    ("380", "Изготовитель подделок"), ("580", "Изготовитель бумаги"), ("650", "Издатель"),
    ("475", "Издающая организация"), ("584", "Изобретатель"), ("430", "Иллюминатор"),
    ("440", "Иллюстратор"), ("380", "Имитатор"), ("445", "Импресарио"),
    ("670", "Инженер звукозаписи"), ("560", "Инициатор"), ("460", "Интервьюент"),
    ("470", "Интервьюер"), ("590", "Исполнитель"), ("595", "Исполнитель исследования"),
    ("726", "Исполнитель трюков"), ("560", "Исследователь"),
    ("673", "Исследовательский коллектив, руководитель"),
    ("677", "Исследовательский коллектив, член"), ("170", "Каллиграф"),
    ("040", "Карикатурист"), ("180", "Картограф"), ("370", "Киномонтажер"),
    ("130", "Книги, оформитель"), ("160", "Книготорговец"), ("410", "Колорист"),
    ("207", "Комик"), ("210", "Комментатор"), ("212", "Комментатор письменного текста"),
    ("230", "Композитор"), ("233", "Композитор адаптированной музыки"),
    ("236", "Композитор-соавтор"), ("255", "Консультант проекта"), ("540", "Контролер"),
    ("557", "Координатор конференции"), ("640", "Корректор"), ("270", "Корректор рукописи"),
    ("655", "Кукловод"), ("273", "Куратор выставки"), ("480", "Либреттист"),
    ("520", "Лирик"), ("651", "Литературный директор"), ("510", "Литограф"),
    ("500", "Лицензиар"), ("490", "Лицензиат"), ("637", "Менеджер проекта"), ("535", "Мим"),
    ("545", "Музыкант"), ("018", "Мультипликатор"), ("240", "Наборщик"),
    ("350", "Гравер по стали"), ("695", "Научный консультант"),
    ("727", "Научный руководитель"), ("330", "Недостоверный автор"),
    ("140", "Обложки, художник"), ("280", "Объект посвящения"), ("420", "Объект чествования"),
    ("555", "Оппонент"), ("557", "Организатор конференции"),
    ("295", "Организация, присвоившая степень"), ("015", "Оригинал-макетчик"),
    ("030", "Оркестровщик"), ("395", "Основатель"), ("540", "Ответственный за выпуск"),
    ("120", "Оформитель переплета"), ("130", "Оформитель-художник книги"),
    ("140", "Оформитель-художник суперобложки"), ("150", "Оформитель-художник экслибриса"),
    ("360", "Офортист"), ("365", "Оценщик"), ("587", "Патентовладелец"),
    ("582", "Патентозаявитель"), ("584", "Патентуемого изобретения автор"), ("721", "Певец"),
    ("730", "Переводчик"), ("120", "Переплета, художник"), ("110", "Переплетчик"),
    ("610", "Печатник"), ("620", "Печатник гравюр"), ("410", "Печатник-график"),
    ("700", "Писец"), ("380", "Подделыватель"), ("720", "Подписавший"),
    ("660", "Получатель писем"), ("290", "Посвятивший"), ("280", "Посвящение, адресат"),
    ("080", "Предисловие, автор"), ("050", "Преемник прав"), ("080", "Приложение, автор"),
    ("080", "Примечания, автор"), ("635", "Программист"), ("257", "Продолжатель"),
    ("630", "Продюсер"), ("665", "Продюсер звукозаписи"), ("570", "Прочие"),
    ("900", "Прочие функции"), ("740", "Разработчик шрифта"), ("310", "Распространитель"),
    ("030", "Расшифровщик"), ("340", "Редактор"), ("370", "Редактор фильма"),
    ("651", "Редакционный директор"), ("030", "Редакция переложения"), ("300", "Режиссер"),
    ("710", "Референт"), ("680", "Рубрикатор"),
    ("673", "Руководитель исследовательского коллектива"),
    ("727", "Руководитель научной работы"), ("250", "Руководитель оркестра"),
    ("195", "Руководитель хора"), ("710", "Секретарь"), ("705", "Скульптор"),
    ("245", "Создатель концепции"), ("206", "Создатель собрания полевых материалов"),
    ("305", "Соискатель"), ("770", "Сопроводительный материал, автор"),
    ("220", "Составитель"), ("205", "Сотрудник"), ("633", "Специалист по гриму"),
    ("723", "Спонсор"), ("690", "Сценарист"), ("275", "Танцор"),
    ("633", "Технический персонал"), ("300", "Технический руководитель"),
    ("750", "Типограф"), ("410", "Типографский график"), ("753", "Торговец"),
    ("677", "Участник исследовательского коллектива"), ("600", "Фотограф"),
    ("200", "Хореограф"), ("040", "Художник"), ("633", "Художник-гример"),
    ("633", "Художник-декоратор"), ("633", "Художник-костюмер"),
    ("633", "Художник-осветитель"), ("633", "Художник-постановщик"),
    ("632", "Художник-постановщик фильма"), ("633", "Художник-технолог"),
    ("190", "Цензор"), ("202", "Цирковой артист"), ("420", "Чествуемое лицо"),
    ("740", "Шрифтовой дизайнер"), ("150", "Экслибрис, художник"), ("365", "Эксперт"),
    ("207", "Юморист"),
]

# Frequent Russian surnames, masculine forms; each also gives its feminine form.
SURNAMES = """
Абрамов Агеев Аксенов Александров Алексеев Андреев Анисимов Антонов Архипов Афанасьев
Баранов Белов Белоусов Беляев Блинов Бобров Богданов Большаков Борисов Быков
Васильев Веселов Виноградов Власов Волков Воронов Воробьев Гаврилов Герасимов Голубев
Горбунов Григорьев Громов Гусев Давыдов Данилов Денисов Дмитриев Дорофеев Егоров
Ермаков Ершов Ефимов Жуков Журавлев Зайцев Захаров Зуев Иванов Ильин
Исаков Казаков Калинин Карпов Киселев Ковалев Козлов Колесников Комаров Коновалов
Королев Котов Крылов Кудрявцев Кудряшов Кузнецов Кузьмин Куликов Лазарев Лебедев
Макаров Максимов Марков Мартынов Маслов Матвеев Медведев Мельников Миронов Михайлов
Морозов Мухин Никитин Никифоров Николаев Новиков Орлов Осипов Павлов Панов
Петров Петухов Поляков Пономарев Попов Родионов Романов Рыбаков Рябов Савельев
Семенов Сергеев Сидоров Смирнов Соболев Соколов Соловьев Сорокин Степанов Суворов
Суханов Тарасов Тимофеев Титов Тихонов Третьяков Трофимов Федоров Федотов Филиппов
Фомин Фролов Цветков Шестаков Щербаков
""".split()
# Variant written forms, each in both genders.
SURNAME_VARIANTS = "Воробьёв Королёв Семёнов Соловьёв Фёдоров Матфеев".split()


def feminine(name):
    if name.endswith(("ов", "ев", "ёв", "ин", "ын")):
        return name + "а"
    if name.endswith("ский"):
        return name[:-4] + "ская"
    raise SystemExit(f"no feminine form for {name}")


def fail(message):
    raise SystemExit("make_code_table_data: " + message)


def item_lines(text, pattern, minimum):
    """Lines that consist of at least `minimum` items matching pattern, joined by '; '."""
    found = []
    for line in text.splitlines():
        items = line.strip().rstrip(".").split("; ")
        if len(items) >= minimum and all(re.fullmatch(pattern, it) for it in items):
            found.append(items)
    return found


def read_language_rows(text):
    lists = item_lines(text, r"[0-9a-z]{3} .+", 300)
    if len(lists) != 1:
        fail(f"expected one language row list, found {len(lists)}")
    rows = []
    for item in lists[0]:
        code, short = item[:3], item[4:]
        rows.append((code, None if short == "(no short name)" else short))
    return rows


def read_local_full_names(text):
    lists = [items for items in item_lines(text, r"9[a-z]{2} [а-яё(][а-яё ()\-]*", 20)]
    if len(lists) != 1:
        fail(f"expected one list of local full names, found {len(lists)}")
    names = {}
    for item in lists[0]:
        names.setdefault(item[:3], []).append(item[4:])
    return names


def read_quoted_rows(text, code_pattern):
    return sorted(set(re.findall(r'"(' + code_pattern + r'\|[^"|]+\|[^"]*)"', text)),
                  key=lambda row: text.index('"' + row + '"'))


def read_code_line(text, code_pattern, minimum):
    found = [line.strip().rstrip(".").split(", ") for line in text.splitlines()
             if re.fullmatch(r"(" + code_pattern + r", ){%d,}" % (minimum - 1) + code_pattern +
                             r"\.", line.strip())]
    if len(found) != 1:
        fail(f"expected one code line of {code_pattern}, found {len(found)}")
    return found[0]


def read_distinct_codes(text, code_pattern, count):
    """The list of distinct codes that follows 'N distinct codes' or 'distinct codes are:'."""
    found = re.findall(r"distinct codes(?: are)?: ((?:" + code_pattern + r", )+" + code_pattern +
                       r")", text)
    for codes in found:
        codes = codes.split(", ")
        if len(codes) == count:
            return codes
    return None


def iso_names():
    translation = gettext.GNUTranslations(open(ISO_RU_MO, "rb"))
    names = {}
    for entry in json.load(open(ISO_JSON, encoding="utf-8"))["639-2"]:
        code = entry.get("bibliographic", entry["alpha_3"])
        russian = translation.gettext(entry["name"])
        if russian != entry["name"]:
            names[code] = [part.strip() for part in russian.split(";") if part.strip()]
    return names


def letters(text):
    return re.sub(r"[^а-яё]", "", text.lower())


def common_prefix(a, b):
    n = 0
    for x, y in zip(a, b):
        if x != y:
            break
        n += 1
    return n


def fit_to_row(code, full, short):
    """Cuts a long name at its parenthesised parts so that the row fits its slot."""
    tail = f"|{short}|" if short is not None else "|"
    while len(code) + 1 + len(full) + len(tail) > LANGUAGE_CAPACITY and "(" in full:
        full = re.sub(r"\s*\([^()]*\)\s*$", "", full)
    if len(code) + 1 + len(full) + len(tail) > LANGUAGE_CAPACITY:
        fail(f"row of {code} does not fit: {full}")
    return full


def language_table(text):
    rows = read_language_rows(text)
    if len(rows) != LANGUAGE_ROWS:
        fail(f"{len(rows)} language rows, expected {LANGUAGE_ROWS}")
    local = read_local_full_names(text)
    quoted = [row.split("|") for row in read_quoted_rows(text, r"[0-9a-z]{3}")
              if not row[0].isdigit() or row.startswith("9")]
    iso = iso_names()

    local_seen = {}
    out = [None] * len(rows)
    for index, (code, short) in enumerate(rows):
        if code.startswith("9"):
            k = local_seen.get(code, 0)
            local_seen[code] = k + 1
            if k >= len(local.get(code, [])):
                fail(f"no full name for local row {code} {short}")
            full = local[code][k]
        elif (code, short) in FULL_NAME_BY_ROW:
            full = FULL_NAME_BY_ROW[(code, short)]
        elif code in iso:
            stem = letters(short or "")
            full = max(iso[code], key=lambda name: common_prefix(stem, letters(name)))
        else:
            fail(f"no full name for {code} {short}")
        out[index] = f"{code}|{fit_to_row(code, full, short)}|" + \
            (f"{short}|" if short is not None else "")
    for code, names in local.items():
        if local_seen.get(code, 0) != len(names):
            fail(f"local code {code}: {len(names)} full names, {local_seen.get(code, 0)} rows")

    # Rows quoted whole replace the built ones: a row with a value replaces the first row
    # of its code with that short name, one without replaces the code's row without one.
    for parts in quoted:
        code = parts[0]
        value = parts[2] if len(parts) >= 4 else None
        for index, (row_code, short) in enumerate(rows):
            if row_code == code and short == value:
                out[index] = "|".join(parts)
                break
        else:
            fail("quoted row matches no row: " + "|".join(parts))

    distinct = read_distinct_codes(text, r"[0-9a-z]{3}", 552)
    if distinct is not None and sorted(distinct) != sorted({code for code, _ in rows}):
        fail("language rows and the list of distinct codes differ")
    for row in out:
        if len(row) > LANGUAGE_CAPACITY:
            fail("language row too long: " + row)
    return out


def relator_table(text):
    codes = read_code_line(text, r"\d{3}", 100)
    if len(codes) != RELATOR_ROWS or len(RELATOR_TERMS) != RELATOR_ROWS:
        fail(f"{len(codes)} relator codes, {len(RELATOR_TERMS)} terms, expected {RELATOR_ROWS}")
    rows = []
    for slot, (code, (term_code, term)) in enumerate(zip(codes, RELATOR_TERMS), start=1):
        if code != term_code:
            fail(f"relator slot {slot}: code {code}, term written for {term_code}")
        rows.append(f"{code}|{term}|")
    for row, slot in re.findall(r'"(\d{3}\|[^"|]*\|[^"|]+\|)" \(slot (\d+)', text):
        index = int(slot) - 1
        code, term, _abbreviation, _ = row.split("|")
        if rows[index] != f"{code}|{term}|":
            fail(f"relator slot {slot} is {rows[index]}, quoted {row}")
        rows[index] = row
    for row in read_quoted_rows(text, r"\d{3}"):
        if row not in rows:
            fail("quoted relator row missing: " + row)
    distinct = read_distinct_codes(text, r"\d{3}", 133)
    if distinct is not None and sorted(distinct) != sorted(set(codes)):
        fail("relator rows and the list of distinct codes differ")
    if sum(1 for row in rows if row.count("|") == 3) != 2:
        fail("expected two relator rows with an abbreviation")
    return rows


def country_table(text):
    codes = read_code_line(text, r"[A-Z]{2}", 100)
    if len(codes) != COUNTRY_ROWS:
        fail(f"{len(codes)} country codes, expected {COUNTRY_ROWS}")
    distinct = read_distinct_codes(text, r"[A-Z]{2}", 252)
    if distinct is not None and sorted(distinct) != sorted(set(codes)):
        fail("country rows and the list of distinct codes differ")
    return codes


def name_form_table():
    forms = []
    for name in SURNAMES + SURNAME_VARIANTS:
        forms += [name, feminine(name)]
    if len(set(forms)) != len(forms):
        fail("a surname form is listed twice")
    forms.sort(key=lambda s: (s.replace("ё", "е"), s))
    if len(forms) != NAME_FORMS:
        fail(f"{len(forms)} surname forms, expected {NAME_FORMS}")
    return forms[:NAME_FORM_GAP] + [""] + forms[NAME_FORM_GAP:]


def literal(text):
    return 'u"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit(name, slots, rows):
    lines = [f"const std::array<TextView, {slots}> {name} = {{"]
    lines += [f"    {literal(row)}," for row in rows]
    lines.append("};")
    return "\n".join(lines)


def main():
    if len(sys.argv) < 2:
        fail("usage: make_code_table_data.py ROW_LISTS.md [MORE.md ...]")
    text = "\n".join(open(path, encoding="utf-8").read() for path in sys.argv[1:])
    languages = language_table(text)
    relators = relator_table(text)
    countries = country_table(text)
    name_forms = name_form_table()
    print(f"""\
// The built-in code tables, their rows in slot order (the slots after the last row hold
// the empty text). Generated by tools/make_code_table_data.py: edit the script or its
// inputs, not this file.
//
// Full language names (read by no operation) outside the local "9xx" codes: from the
// Russian translation of ISO 639-2 in Debian's iso-codes package, LGPL-2.1-or-later.
// Relator terms and surname forms: written for this program.
// clang-format off
#include "record/code_tables.h"

namespace vorlane {{

{emit("g_languageTable", "kLanguageTableSlots", languages)}

{emit("g_relatorCodeTable", "kRelatorCodeTableSlots", relators)}

{emit("g_countryCodeTable", "kCountryCodeTableSlots", countries)}

{emit("g_nameFormTable", "kNameFormTableSlots", name_forms)}

}}  // namespace vorlane""")


if __name__ == "__main__":
    main()
