/*
 * Holds the code tables to a second copy of their contents kept here, then checks the lookups that
 * read them. The expected lists are split into items and compared slot by slot, so a row that
 * moves, vanishes or changes its code fails at its own slot. Further tests check counts, row form
 * and order, and try the lookups with codes that are listed, unlisted, cut or lengthened. The last
 * group reads table files instead: its fixture makes a directory, points an environment variable
 * at it and lets each test write the file before the lookup runs.
 */
#include "record/code_tables.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "support/environment_scope.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

// The rows as the catalogue lists them: code and short name in slot order, "(no short
// name)" for a row that has none.
constexpr TextView kExpectedLanguageRows =
    u"9az Абазин; abk Абхаз; awa Авадхи; ava Авар; ave Авест; aus Австрал; map Австронез; "
    u"9al Агул; ada Адангме; ady Адыг; aze Азер; aym Аймара; ain Айну; aka Акан; "
    u"akk Аккад; alb Алб; alg Алконг; ale Алеут; gsw Алеман; tut Алтайск; alt Ю.алтайск; "
    u"amh Амаринья; amh Амхар; eng Англ; ang Англ.сакс; cpe Креол-англ.; 9an Андийск; "
    u"anp Ангика; apa Апач; ara Араб; arw Аравак; arg Арагон; arc Арамейск; arp Арапахо; "
    u"9ar Арийск; arm Армян; rup Аромун; rup Арумын; 9ah Арчин; ace Ачехск; asm Ассам; "
    u"9as Ассир; ast Астур; ath Атабаск; ath Атапач; aar Афар; afa Афразийск; "
    u"afr Африкаанс; afh Африхили; 9av Ахвах; nah Ацтек; ach Ачоли; ast Бабле; "
    u"ban Балийск; krc Балкар; bat Балтийск; bam Бамана; bai Бамилеке; bad Банда; "
    u"bnt Банту; bas Баса; baq Баск; btk Батак; bak Башкир; bej Беджа; 9bz Бежтин; "
    u"bel Белорус; bal Белудж; bem Бемба; ben Бенгал; ber Бербер; bik Бикол; byn Билин; "
    u"bin Бини; bur Бирман; bis Баслама; bih Бихари; byn Блин; bul Болг; bos Босн; "
    u"bra Брауи; bre Бретон; bug Бугийск; 9bd Будух; nob Букмол; bua Бурят; "
    u"bho Бходжпури; vai Вай; wak Вакаш; cat Валенс; wel Вал; wln Валлон; war Варай; "
    u"was Вашо; hun Венг; ven Венда; 9vp Вепс; hsb В.лужицк; 9mn Вогул; wal Воламо; "
    u"vol Волапюк; wol Волоф; frs Вост.фриз; vot Вотяцк; vie Вьетнам; gaa Га; haw Гавай; "
    u"9gu Гагауз; hat Гаитян; gay Гайо; glg Галис; lug Ганда; gla Гаэл; gba Гбая; "
    u"gwi Гвичин; her Гереро; gem Герм.(другие); gez Эфиоп; gil Гильберт; 9nv Гиляц; "
    u"dut Голланд; gon Гонди; 9nn Гольд; alt Горн.-алт; gor Горонтало; got Готск; "
    u"grb Гребо; grc Др.-греч; gre Греч; geo Грузин; grn Гуарани; guj Гуджарати; "
    u"dak Дакота; dar Даргин; 9da Дари; dan Дат; day Даяк; del Делавар; dzo Дзонг-кэ; "
    u"div Дивехи; oss Дигор; zza Димли; din Динка; dyu Диула; doi Догри; dgr Догриб; "
    u"9dl Долган; dra Дравид; ang Др.англ; 9gr Др.арм; chu Др.болг; dua Дуала; "
    u"9dn Дунган; jrb Евр.-араб; jpr Евр.-перс; egy Египет; zza Заза; zza Зазаки; "
    u"znd Занди; fry Зап.фриз; zen Зенган; sgn Знаков; zul Зулу; zun Зуньи; iba Ибан; "
    u"heb Ивр; ibo Игбо; yid Идиш; ido Идо; ijo Иджо; 9ij Ижор; ilo Илоко; "
    u"smn Инари-саам; inh Ингуш; inc Индийск; ine Индоевр; ind Индонез; ina Интерлингва; "
    u"ile Интерлингве; iku Инуктитут; ipk Инупиак; ira Иран; gle Ирланд; iro Ирокез; "
    u"art Искусств; ice Исланд; spa Исп; ita Итал; 9il Ительмен; yor Йоруба; kbd Кабард; "
    u"kbd Каб-черк; kab Кабили; kaw Кави; cau Кавказ; cad Каддо; kaz Казах; xal Калмыц; "
    u"kam Камба; kan Каннада; kau Канури; 9km Караим; kaa Каракалпак; krc Карачаев; "
    u"krc Карач.-балк; krl Карел; kar Карен; car Кариб; spa Кастил; cat Каталан; "
    u"kac Качин; kas Кашмири; csb Кашуб; cel Кельт; 9ks Кет; que Кечуа; kik Кикуйю; "
    u"kmb Кимбунду; kua Киньяма; kin киньяруанда; wel Кимр; kir Киргиз; chi Китай; "
    u"tlh Клингон; khi Койсан; myn Киче; kom Коми-зырян; 9kp Коми-пермяц; kon Конго; "
    u"kok Конкани; cop Копт; kor Корейск; cor Корн; cos Корсикан; 9kk Коряк; xho Коса; "
    u"kos Косраен; kpe Кпелле; hat Креол. гаит; crp Креол; cre Кри; mus Крик; kro Кру; "
    u"crh Крымско-тат; 9ch Крымчак; 9kh Кубачин; 9kd Кумад; kum Кумык; kur Курдский; "
    u"kru Курух; kos Кусайе; kut Кутенаи; cus Кушит; kha Кхаси; khm Кхмер; kon Лаади; "
    u"lad Ладино; 9lk Лак; lam Ламба; 9en Ламут; lao Лаос; lat Лат; lav  Латыш; "
    u"lah Лахнда; lez Лезгин; fiu Ливск; lim Лимбург; lin Банту; lit Литов; jbo Ложбан; "
    u"loz Лози; lub Луба-катанга; lua Луба-лулуа; wen Лужицк; lui Луисеньо; "
    u"smj Луле-саам; lun Лунда; luo Луо; 9hk Луорветл; lus Лушей; ltz Люксемб; "
    u"mag Магахи; mad Мадурск; mai Майтхили; myn Майя; mak Макасарск; rup Макед.-румын; "
    u"mac Макед; mlg Малагасийск; may Малай; mal Малаялам; div Мальдив; mlt Мальт; "
    u"mdr Мандар; man Мандинго; mni Манипур; mno Манобо; 9mn Манс; mnc Маньчжур; "
    u"mao Маори; arn Мапуче; mar Маратхи; mwr Марвари; chm Марийск; mah маршал; "
    u"mas Масаи; 9nz Мбембе; men Менде; mic Микмак; min Минангкабу; mwl Миранд; mos Моей; "
    u"mul Mногояз; mdf Мордов-мокша; mol Молдав; lol Монго; mon Монгол; mkh Монкхмер; "
    u"moh Мохаук; mun Мунда; glv Мэнк; nav Навахо; 9nn Нанай; nau Науру; 9nx Нахский; "
    u"9ng Нганасан; nde Ндебеле сев; nbl Ндебеле юж; ndo Ндонга; nap Неаполит; "
    u"nwc Невари; new Невар; ger Нем; 9ne Нен; und Неопр; nep Непал; "
    u"zxx Нет яз. материала; nzi Нзима; nia Ниасс; 9nh Нещан; 9nv Нивх; son Нигерийск; "
    u"nic Нигер-корд; dut Нидерл; dum Нидерл. ср.; nds Ниднегерм; dsb Нижнелужиц; "
    u"nds Нижнесакс; ssa Нило-сахар; niu Ниуэ; nqo Н?ко; nno Новонорв; nog Ногай; "
    u"nor Норв; nob Норв. букмол; nub Нубийск; nyo Ньоро; nym Ньямвези; nya Ньянджа; "
    u"nyn Ньянколе; nno Нюнорск; oji Оджибва; alt Ойрот; oci Окситан; ori Ория; "
    u"orm Оромо; osa Оседжи; 9or Ороч; oss Осет; ota Осман; sel Остяк; oto Отоман; "
    u"pau Палау; pli Пали; pam Пампанга; pag Пангасинан; pan Панджаби; paa Папуа; "
    u"pap Папьяменто; per Перс; pal Пехлеви; pol Пол; pon Понапе; cpp Креол-порт.; "
    u"por Португ; pra Пракриты; 9ps Праслав; 9pr Прусск; pus Пушту; raj Раджахст; "
    u"mul Разных семей; rap Рапануй; rar Раротонг; roh Ретороман; roa Роман; roh Романш; "
    u"kin Руанда; 9rm Румейск; rum Румын; run Рунди; 9ru Рунн; 9rs Русин; rus Русск; "
    u"9rt Рутул; smi Саам; sme Саам сев; sma Саам юж; sal Салиш; sam Самаритян; "
    u"smo Самоа; sag Санго; sad Сандаве; san Санскрит; sat Сантали; zap Сапотек; "
    u"srd Сардин; sas Сасак; ssw Свази; ceb Себуано; nai Сев. Америки инд; "
    u"nde Сев. ндебеле; frr Сев. фриз; 9st Сартс; 9kd Североалт; sel Селькуп; sem Семит; "
    u"scr Cерб.-хорв; scc Cерб.-хорв; scc Серб; srr Серер; sid Сидама; bla Сиксика; "
    u"sin Сингал; snd Синджи; sit Синотибет; syr Сирийск; sio Сиу; scn Сицил; "
    u"iii Сичуань; sms Сколт; sms Колта-саам; sla Славян; slo Словац; slv Словен; "
    u"den Слэйв; mis Смешанные; sog Согд; som Сомали; son Сонгаи; snk Сонинк; "
    u"nso Сото сев; sot Сото юж; enm Среднеангл; gmh Средневерхненем; mga Среднеирл; "
    u"frm Среднефранц; ang Староангл; ine Староарийск; chu Староболг; goh Старогерм; "
    u"sga Староирл; 9sk Старокубан; non Старонорв; peo Староперсид; pro Старопрованс; "
    u"chu Старослав; ota Стартурецк; fro Старофранц; gem Старошведск; map Старояпонск; "
    u"swa Суах; suk Сукума; sun Сундан; srn Суринам; sus Сусу; 9tb Табасаран; tgl Тагаль; "
    u"tgk Тадж; tah Таитян; tai Тайск. (другие); tha Тайск; 9tl Талыш; tmh Тамашек; "
    u"tam Тамил; 9tn Тангут; tat Татар; 9tt Тат; twi Тви; tel Телугу; tem Темнее; "
    u"ter Терено; tet Тетум; tib Тибет; tiv Тиви; tig Тигре; tir Тигринья; tli Тлингит; "
    u"tkl Токелай; tpi Ток-писин; tog Тонга (ньяса); ton (no short name); 9tf Тофалар; "
    u"tsn Тсвана; tso Теонга; tvl Тувалу; tyv Тувин; tum Тумбука; tup Тупи; 9ek Тунгус; "
    u"tur Турецк; tuk Туркмен; uga Угарит; 9dg Удэгейский; 9dg Удей; 9ud Удинск; udm Удм; "
    u"vot Удмурт; uzb Узбек; uig Уйгур; ukr Укр; 9ul Ульч; umb Умбунду; urd Урду; "
    u"wel Уэльс; fan Фанг; fat Фанти; fao Фарер; per Фарси; fij Фиджи; "
    u"phi Филлип (другие); fil Филипп; phn Финик; fiu Финно-уг. (другие); fin Фин; "
    u"dut Фламанд; fon Фон; cpf Франкр-креол.; fre Франц; fry Фриз; frs Фриз. вост; "
    u"fry Фриз зап; frr Фриз сев; fur Фриул; ful Фулах; hai Хайда; 9xz Хазар; 9xk Хакас; "
    u"9xt Хант; 9ht Хаттск; hau Хауса; hit Хетт; hil Хилиг; him Химачали; hin Хинди; "
    u"hmo Хиримоту; hmn Хмонг; scr Хорват; kho Хотан; 9cx Цахур; 9cz Цез; "
    u"cai Ц.Америки инд; khm Кхмер; chu Церковнослав; tsi Цимшиан; cau Бацб; rom Цыган; "
    u"chg Чагатай; cha Чаморро; cme Чамск; chy Чейенн; chr Чероки; 9hm Чамал; kbd Черкес; "
    u"che Чечен; cze Чеш; zha Чжуань; chb Чибча; chn Чинук; chp Чипевьян; cho Чоктав; "
    u"chv Чуваш; 9hk Чукот; shn Шанск; swe Швед; gsw Швейцар. нем; sna Шона; 9hr Шор; "
    u"sco Шотл; gla Шотл. гаэльск; 9hu Шугнан; sux Шумер; ewe Эве; 9ek Эвенк; 9en Эвен; "
    u"ewo Эвондо; bin Эдо; eka Экаджук; elx Элам; 9ec Энецк; myv Мордов-эрзя; "
    u"esk Эскимос; kal Эскимос. (гренл.); epo Эсперанто; est Эст; efi Эфик; 9et Этрус; "
    u"eth Эфиоп; alt Алт; sai Ю.Америки инд; nbl (no short name); 9ug Юкак; "
    u"ypk (no short name); jav Яван; ira Ягноб; sah Якут; yao Яо; yap Яп; jpn Япон; "
    u"9rd Древнерусс.; 9dj Горно-евр.; 9tk Тюркские; 9nt Негидальский";

// The code of each filled relator slot, in slot order. A code stands here as often as it has rows,
// so the list must not be sorted or rid of its repeats: its 192 items hold 133 different codes.
constexpr TextView kExpectedRelatorCodes =
    u"000, 070, 010, 450, 090, 245, 480, 675, 584, 290, 075, 080, 770, 072, 725, 660, "
    u"005, 018, 020, 030, 535, 060, 065, 100, 390, 080, 605, 260, 587, 755, 651, 350, "
    u"760, 530, 350, 320, 450, 090, 410, 440, 550, 250, 303, 633, 400, 633, 560, 380, "
    u"580, 650, 475, 584, 430, 440, 380, 445, 670, 560, 460, 470, 590, 595, 726, 560, "
    u"673, 677, 170, 040, 180, 370, 130, 160, 410, 207, 210, 212, 230, 233, 236, 255, "
    u"540, 557, 640, 270, 655, 273, 480, 520, 651, 510, 500, 490, 637, 535, 545, 018, "
    u"240, 350, 695, 727, 330, 140, 280, 420, 555, 557, 295, 015, 030, 395, 540, 120, "
    u"130, 140, 150, 360, 365, 587, 582, 584, 721, 730, 120, 110, 610, 620, 410, 700, "
    u"380, 720, 660, 290, 280, 080, 050, 080, 080, 635, 257, 630, 665, 570, 900, 740, "
    u"310, 030, 340, 370, 651, 030, 300, 710, 680, 673, 727, 250, 195, 710, 705, 245, "
    u"206, 305, 770, 220, 205, 633, 723, 690, 275, 633, 300, 750, 410, 753, 677, 600, "
    u"200, 040, 633, 633, 633, 633, 633, 632, 633, 190, 202, 420, 740, 150, 365, 207";

// The whole rows of the country table in slot order, since a country row is nothing but its two
// letters. The repeats belong to the list, as with the relators.
constexpr TextView kExpectedCountryCodes =
    u"AB, AU, AT, AZ, AX, AL, DZ, AS, AI, AO, AD, AQ, AG, AN, MO, AR, AM, AW, AF, BS, BD, "
    u"BB, BH, BY, BZ, BE, BJ, BM, BG, BO, BA, BW, BR, IO, BN, BV, BF, BI, BT, VU, VA, GB, "
    u"HU, VE, VG, VI, AS, VN, GA, HT, GY, GM, GH, GP, GT, GF, GN, GW, DE, GG, GI, HN, GD, "
    u"GL, HK, GR, GE, GU, DK, JE, DJ, DM, DO, EG, ZM, EH, WS, ZW, IL, IN, ID, JO, IQ, IR, "
    u"IE, IS, ES, IT, YE, CV, KZ, KY, KH, CM, CA, QA, KE, CY, KG, KI, CN, CC, CO, KM, CG, "
    u"CD, KP, KR, XK, CR, CI, CU, KW, CK, LA, LV, LS, LR, LB, LY, LT, LI, LU, MU, MR, MG, "
    u"YT, MK, MW, MY, ML, MV, MT, MA, MQ, MH, MX, UM, FM, MZ, MD, MC, MN, MS, MM, NA, NR, "
    u"NP, NE, NG, NL, NI, NU, NZ, NC, NO, NF, AE, OM, IM, PK, PW, PS, PA, PG, PY, PE, PN, "
    u"PL, PT, PR, RE, CX, RU, RW, RO, SV, SM, ST, SA, SZ, SH, MP, SC, SN, BL, MF, PM, VC, "
    u"KN, LC, RS, CS, SG, SY, SK, SI, US, SB, SO, SD, SR, SL, HK, TJ, TH, TW, TZ, TC, TL, "
    u"TG, TK, TO, TT, TV, TN, TM, TR, UG, UZ, UA, WF, UY, FO, FJ, PH, FI, FK, FR, FX, PF, "
    u"TF, HR, HR, CF, TD, ME, CZ, CL, CH, SE, SJ, LK, EC, GQ, ER, EE, ET, YU, GS, ZA, KR, "
    u"JM, JP, XX, ZZ";

// Cuts the text at each separator and keeps empty parts, so an empty text gives one empty item and
// a separator at the end gives an empty last one. The separator must hold at least one character:
// an empty one would be found again at the same place and the loop would not move on.
std::vector<Text> Split(TextView text, TextView separator) {
    std::vector<Text> items;
    size_t from = 0;
    while (true) {
        const size_t hit = text.find(separator, from);
        // With "AB, AU" and ", " the first hit is 2, which gives "AB" and moves from to 4. The
        // next search finds nothing, so the rest of the text, "AU", becomes the last item.
        items.emplace_back(text.substr(from, hit == TextView::npos ? TextView::npos : hit - from));
        if (hit == TextView::npos) {
            return items;
        }
        from = hit + separator.size();
    }
}

// Gives narrow text, which can be streamed into a failure message and compared with a plain
// literal.
std::string Utf8(TextView text) {
    return sys::EncodeUtf8(text);
}

// Counts the rows that are not empty wherever they stand. A gap does not end the count, which
// matters for the name forms, where an empty slot lies among the filled ones.
template <size_t Slots>
int FilledRows(const std::array<TextView, Slots>& table) {
    int filled = 0;
    for (const TextView row : table) {
        filled += row.empty() ? 0 : 1;
    }
    return filled;
}

// The different codes of a table, taken as the first length characters of each row: 3 for
// languages and relators, 2 for countries. Empty slots are passed over, as they would otherwise
// add an empty code to the set.
template <size_t Slots>
std::set<Text> DistinctCodes(const std::array<TextView, Slots>& table, size_t length) {
    std::set<Text> codes;
    for (const TextView row : table) {
        if (!row.empty()) {
            codes.insert(Text(row.substr(0, length)));
        }
    }
    return codes;
}

// Counts the rows of one code. The code's own length goes along with it, so the same helper serves
// the two-letter country codes and the three-character ones.
template <size_t Slots>
int RowsWithCode(const std::array<TextView, Slots>& table, TextView code) {
    int rows = 0;
    for (const TextView row : table) {
        rows += RowHasCode(row, code, static_cast<int>(code.size())) ? 1 : 0;
    }
    return rows;
}

// Needs no set-up, because the tables are constant and no test can leave them changed for the
// next. It is also the base of the fixture for table files.
class CodeTablesTest : public ::testing::Test {};

TEST_F(CodeTablesTest, LanguageRowsStandInTheirSlotsWithTheirShortNames) {
    const std::vector<Text> expected = Split(kExpectedLanguageRows, u"; ");
    // A wrong number of items means the list was split or edited wrongly, and from there on the
    // items would be compared with the wrong slots. The test therefore stops here instead of
    // reporting hundreds of rows.
    ASSERT_EQ(expected.size(), 622u);
    for (size_t slot = 0; slot < expected.size(); ++slot) {
        const TextView row = g_languageTable[slot];
        const Text code = expected[slot].substr(0, 3);
        // An item is a three-character code, one blank and the short name. Just that one blank is
        // dropped, so the item "lav  Латыш" with its two blanks expects the name " Латыш".
        const Text shortName = expected[slot].substr(4);
        SCOPED_TRACE("row " + std::to_string(slot) + ": " + Utf8(row));
        EXPECT_TRUE(RowHasCode(row, code, 3));
        // The bar at index 3 ends the code, so the code is three characters long and the full name
        // starts at index 4.
        EXPECT_EQ(row[3], u'|');
        Text value;
        // The marker is no name but stands for a row in which no value can be found. The rows of
        // "ton", "nbl" (the later one) and "ypk" are of this kind.
        if (shortName == u"(no short name)") {
            EXPECT_FALSE(GetRowValue(row, value));
        } else {
            ASSERT_TRUE(GetRowValue(row, value));
            EXPECT_EQ(Utf8(value), Utf8(shortName));
        }
    }
}

TEST_F(CodeTablesTest, RelatorAndCountryRowsStandInTheirSlots) {
    const std::vector<Text> relators = Split(kExpectedRelatorCodes, u", ");
    ASSERT_EQ(relators.size(), 192u);
    for (size_t slot = 0; slot < relators.size(); ++slot) {
        SCOPED_TRACE("relator row " + std::to_string(slot));
        // Only the code and its bar are compared for all relator rows. The names are checked for a
        // few chosen rows in a later test.
        EXPECT_TRUE(RowHasCode(g_relatorCodeTable[slot], relators[slot], 3));
        EXPECT_EQ(g_relatorCodeTable[slot][3], u'|');
    }
    const std::vector<Text> countries = Split(kExpectedCountryCodes, u", ");
    ASSERT_EQ(countries.size(), 256u);
    for (size_t slot = 0; slot < countries.size(); ++slot) {
        EXPECT_EQ(Utf8(g_countryCodeTable[slot]), Utf8(countries[slot])) << "slot " << slot;
    }
}

TEST_F(CodeTablesTest, TablesHaveTheirSlotAndRowCounts) {
    // The tables have more slots than rows, and the free slots are empty views. Code that walks a
    // whole table therefore meets empty rows and has to pass over them.
    EXPECT_EQ(g_languageTable.size(), 650u);
    EXPECT_EQ(g_relatorCodeTable.size(), 200u);
    EXPECT_EQ(g_countryCodeTable.size(), 300u);
    EXPECT_EQ(g_nameFormTable.size(), 300u);
    // Rows fill the slots from the first on; the rest stay empty.
    EXPECT_EQ(FilledRows(g_languageTable), 622);
    // The last filled slot and the first free one are checked next to the count, so that a row
    // added or dropped at the end shows as a moved edge.
    EXPECT_TRUE(g_languageTable[621].size() > 0 && g_languageTable[622].empty());
    EXPECT_EQ(FilledRows(g_relatorCodeTable), 192);
    EXPECT_TRUE(g_relatorCodeTable[191].size() > 0 && g_relatorCodeTable[192].empty());
    EXPECT_EQ(FilledRows(g_countryCodeTable), 256);
    EXPECT_TRUE(g_countryCodeTable[255].size() > 0 && g_countryCodeTable[256].empty());
    EXPECT_EQ(FilledRows(g_nameFormTable), 262);
    // The name forms are the exception with a gap: slot 108 is empty although rows follow it.
    // Slots 0 to 262 are 263 slots, less the gap 262 rows. A walk that stopped at the first empty
    // slot would miss the forms after 108.
    EXPECT_TRUE(g_nameFormTable[108].empty());
    EXPECT_TRUE(g_nameFormTable[262].size() > 0 && g_nameFormTable[263].empty());

    // There are fewer codes than rows because a code has a row for each of its names: 622 language
    // rows share 552 codes, so 70 rows repeat a code that stands elsewhere in the table.
    EXPECT_EQ(DistinctCodes(g_languageTable, 3).size(), 552u);
    EXPECT_EQ(DistinctCodes(g_relatorCodeTable, 3).size(), 133u);
    EXPECT_EQ(DistinctCodes(g_countryCodeTable, 2).size(), 252u);
}

TEST_F(CodeTablesTest, RowsFitTheirSlotsAndKeepTheRowForm) {
    for (const TextView row : g_languageTable) {
        // The limit counts sixteen-bit characters, not UTF-8 bytes; the UTF-8 form is used for the
        // message alone. Empty slots pass this check, but the checks of the row's form must leave
        // them out.
        EXPECT_LE(row.size(), size_t{kLanguageRowCapacity}) << Utf8(row);
        if (!row.empty()) {
            // code, "|", full name, "|" at least; the full name is never empty.
            EXPECT_GE(std::count(row.begin(), row.end(), u'|'), 2) << Utf8(row);
            // Index 4 is the first character after the code and its bar, so a bar there would mean
            // an empty full name.
            EXPECT_NE(row[4], u'|') << Utf8(row);
        }
    }
    for (const TextView row : g_relatorCodeTable) {
        EXPECT_LE(row.size(), size_t{kRelatorRowCapacity}) << Utf8(row);
        if (!row.empty()) {
            // A relator row has to end with a bar. The language rows are not held to this, as the
            // row of "ypk" ends in text.
            EXPECT_EQ(row.back(), u'|') << Utf8(row);
            EXPECT_NE(row[4], u'|') << Utf8(row);
        }
    }
    // Stops at the 256 filled slots, because the free ones after them have the size 0 and not 2.
    for (int slot = 0; slot < 256; ++slot) {
        EXPECT_EQ(g_countryCodeTable[static_cast<size_t>(slot)].size(), 2u);
    }
    for (const TextView row : g_nameFormTable) {
        EXPECT_LE(row.size(), size_t{kNameFormRowCapacity}) << Utf8(row);
        // A name form is one field by itself, so a bar in it would mean that a row of another
        // table had got in.
        EXPECT_EQ(row.find(u'|'), Text::npos);
    }
}

TEST_F(CodeTablesTest, RowsQuotedWholeStandAsTheyAre) {
    EXPECT_EQ(Utf8(g_languageTable[0]), "9az|абазинский|Абазин|");
    EXPECT_EQ(Utf8(g_languageTable[621]), "9nt|негидальский|Негидальский|");
    // The rows are gathered in a set so that a row can be looked for without knowing its slot.
    // Equal rows fall together in it, so a count of 1 says that the row is there, not that it
    // stands there once.
    const std::set<std::string> languageRows = [] {
        std::set<std::string> rows;
        for (const TextView row : g_languageTable) {
            rows.insert(Utf8(row));
        }
        return rows;
    }();
    // The rows are compared whole, so they also fix the forms a row can take: "rus" has three
    // fields, "ale" a fourth one, "ton" no short name, and "ypk" text after its second bar with no
    // bar to end it.
    for (const char* row :
         {"chu|древнеболгарский|Др.болг|", "mul|многоязычный|Mногояз|", "rus|русский|Русск|",
          "und|неопределено|Неопр|", "zxx|нет языкового материала|Нет яз. материала|",
          "ale|алеутский|Алеут|Алеут|", "nob|букмол, норвежский|Букмол|Букмол (норв.)|",
          "cat|каталанский|Каталан|Каталан|", "9ks|кетский|Кет|Кет|", "9nx|нахский|Нахский|Нахск|",
          "ton|тонга (островов Тонга)|", "nbl|южный ндебеле|", "ypk|юпик языки|Юпик"}) {
        EXPECT_EQ(languageRows.count(row), 1u) << row;
    }
    EXPECT_EQ(Utf8(g_relatorCodeTable[0]), "000|Функция не определена|");
    EXPECT_EQ(Utf8(g_relatorCodeTable[1]), "070|Автор|");
    EXPECT_EQ(Utf8(g_relatorCodeTable[2]), "010|Автор адаптации|");
    EXPECT_EQ(Utf8(g_relatorCodeTable[39]), "440|Иллюстратор|");
    // Code 440 stands in slot 39 without an abbreviation and in slot 53 with one. A lookup that
    // gave up at the first row of the code would not find "ил.".
    EXPECT_EQ(Utf8(g_relatorCodeTable[53]), "440|Иллюстратор|ил.|");
    EXPECT_EQ(Utf8(g_relatorCodeTable[146]), "340|Редактор|ред.|");
}

TEST_F(CodeTablesTest, CodesHaveOneRowPerName) {
    // The numbers are rows per code. A lookup by code has to choose among these rows, so their
    // number and order are part of what the tables promise.
    const std::map<std::string, int> languageRows = {{"chu", 4}, {"mul", 2}, {"amh", 2},
                                                     {"alt", 4}, {"9mn", 2}, {"ger", 1}};
    for (const auto& [code, rows] : languageRows) {
        EXPECT_EQ(RowsWithCode(g_languageTable, sys::DecodeUtf8(code)), rows) << code;
    }
    const std::map<std::string, int> relatorRows = {{"633", 10}, {"080", 5}, {"030", 4},
                                                    {"410", 4},  {"440", 2}, {"340", 1}};
    for (const auto& [code, rows] : relatorRows) {
        EXPECT_EQ(RowsWithCode(g_relatorCodeTable, sys::DecodeUtf8(code)), rows) << code;
    }
    // These four codes stand twice each, which is why the 256 country rows hold 252 different
    // codes.
    for (const char16_t* code : {u"AS", u"HK", u"HR", u"KR"}) {
        EXPECT_EQ(RowsWithCode(g_countryCodeTable, code), 2) << Utf8(code);
    }
    // Only 340 and 440 carry an abbreviation.
    int withValue = 0;
    Text value;
    for (const TextView row : g_relatorCodeTable) {
        withValue += GetRowValue(row, value) ? 1 : 0;
    }
    // Two rows, not just two codes: slot 53 for 440 and slot 146 for 340. The other row of 440 has
    // no value and is not counted.
    EXPECT_EQ(withValue, 2);
}

TEST_F(CodeTablesTest, SurnameFormsStandInAlphabeticalOrder) {
    // Treats ё as е for the comparison. The code of ё lies after that of я, so a plain comparison
    // would put it behind the whole alphabet. The form is taken by value, so the row itself stays
    // as it is.
    auto key = [](Text form) {
        for (char16_t& ch : form) {
            ch = ch == u'ё' ? u'е' : ch;
        }
        return form;
    };
    // The empty slots are dropped first. An empty text sorts before any other, so the gap at slot
    // 108 and the free slots at the end would look like breaks in the order.
    std::vector<Text> forms;
    for (const TextView row : g_nameFormTable) {
        if (!row.empty()) {
            forms.emplace_back(row);
        }
    }
    for (size_t i = 1; i < forms.size(); ++i) {
        // Equal keys are allowed, as two forms that differ only in ё and е have the same key.
        EXPECT_LE(key(forms[i - 1]), key(forms[i])) << Utf8(forms[i - 1]) << " " << Utf8(forms[i]);
    }
}

// A code and the short name expected for it. No value means that the lookup must report failure,
// which is not the same as finding an empty name.
struct ShortNameCase {
    const char* code;
    std::optional<std::string> shortName;
};

TEST_F(CodeTablesTest, ShortLanguageNameIsTheFirstRowWithAValue) {
    const ShortNameCase cases[] = {
        {"ger", "Нем"},         {"chu", "Др.болг"},  // first of the four rows of the code
        {"amh", "Амаринья"},                         // not the later "Амхар"
        {"mul", "Mногояз"},                          // Latin capital M, as the row has it
        {"scr", "Cерб.-хорв"},                       // Latin capital C
        {"cat", "Валенс"},                           // the first "cat" row, not "Каталан"
        {"ale", "Алеут"},                            // the fourth field is not read
        {"nbl", "Ндебеле юж"},  // the later row without a value does not matter
        {"lav", " Латыш"},      // the blank the row list gives stays
        {"rus", "Русск"},       // the lookup itself makes no exception
        {"ypk", std::nullopt},  // text after the second bar but no third bar
        {"ton", std::nullopt},  {"xyz", std::nullopt}, {"ge", std::nullopt},
        {"gerx", std::nullopt}, {"GER", std::nullopt}, {"", std::nullopt},
    };
    for (const ShortNameCase& c : cases) {
        // The name starts filled so that a failed lookup has to clear it. If it left the old text,
        // a caller that ignored the result would show the name of an earlier code.
        Text name = u"left over";
        const bool found = LookupShortLanguageName(sys::DecodeUtf8(c.code), name);
        EXPECT_EQ(found, c.shortName.has_value()) << c.code;
        EXPECT_EQ(Utf8(name), c.shortName.value_or("")) << c.code;
    }
}

// Every code of the table, and each with a character changed or cut, gives what a walk
// of the rows from the first gives: the value of the first of its rows that has one.
TEST_F(CodeTablesTest, ShortLanguageNameOfEveryCodeIsWhatTheWalkOfTheRowsFinds) {
    // A plain search to measure the lookup by. GetRowValue is the last condition, so a row of the
    // code without a value does not end the walk and a later row can still give the name.
    const auto walk = [](TextView code, Text& name) {
        for (const TextView row : g_languageTable) {
            if (code.size() == 3 && row.size() >= 3 && row.substr(0, 3) == code &&
                GetRowValue(row, name)) {
                return true;
            }
        }
        // Needed when no row has the code: GetRowValue is then never called and the old text would
        // stay in name.
        name.clear();
        return false;
    };
    std::vector<Text> codes;
    // The free slots are walked too. They give the empty code twice and "a", which adds codes of
    // the wrong length to the trial.
    for (const TextView row : g_languageTable) {
        const Text code(row.substr(0, 3));
        codes.push_back(code);
        codes.push_back(code.substr(0, 2));
        codes.push_back(code + u"a");
        if (!code.empty()) {
            Text changed = code;
            // The changed code can be a listed one itself: "arm" becomes "arn", which has a row of
            // its own. The test therefore does not expect failure but the same answer as the walk.
            changed.back() = static_cast<char16_t>(changed.back() + 1);
            codes.push_back(changed);
        }
    }
    size_t named = 0;
    for (const Text& code : codes) {
        Text expected = u"left over";
        Text got = u"left over";
        const bool walked = walk(code, expected);
        EXPECT_EQ(LookupShortLanguageName(code, got), walked) << Utf8(code);
        EXPECT_EQ(got, expected) << Utf8(code);
        named += walked ? 1 : 0;
    }
    // If the walk and the lookup both found nothing, all the comparisons above would still agree.
    // This makes sure that a large part of the codes really led to a name.
    EXPECT_GT(named, 400u);
}

TEST_F(CodeTablesTest, RelatorAbbreviationComesFromTheFirstRowThatHasOne) {
    // An empty result has several causes here: 070 and 633 are listed without an abbreviation, 999
    // is not listed, and the others have the wrong length. The caller cannot tell these apart from
    // the text it gets.
    const std::pair<const char*, const char*> cases[] = {
        {"440", "ил."}, {"340", "ред."}, {"070", ""},  {"633", ""},
        {"999", ""},    {"44", ""},      {"4400", ""}, {"", ""},
    };
    for (const auto& [code, abbreviation] : cases) {
        // Filled anew for each code, so that an empty result shows the lookup cleared the text.
        Text out = u"left over";
        LookupRelatorAbbreviation(u"", sys::DecodeUtf8(code), out);
        EXPECT_EQ(Utf8(out), abbreviation) << code;
    }
}

TEST_F(CodeTablesTest, PresenceIsAnExactCaseSensitiveMatchOfTheCode) {
    // "ypk" and "ton" have no short name and are listed all the same, so being listed must not be
    // judged by whether a name is found. "9nt" is the last filled slot, which the search must
    // still reach.
    for (const char16_t* code : {u"ypk", u"ton", u"rus", u"9nt", u"esk", u"zxx"}) {
        EXPECT_TRUE(IsListedLanguageCode(code)) << Utf8(code);
    }
    // Letters of the other case, a shortened code and a lengthened one must fail, so neither a
    // match of the first letters nor a folding of case will do.
    for (const char16_t* code : {u"RUS", u"ru", u"russ", u"xyz", u"", u"9zz"}) {
        EXPECT_FALSE(IsListedLanguageCode(code)) << Utf8(code);
    }
    for (const char16_t* code : {u"000", u"900", u"632", u"207"}) {
        EXPECT_TRUE(IsListedRelatorCode(code)) << Utf8(code);
    }
    for (const char16_t* code : {u"001", u"44", u"4400", u""}) {
        EXPECT_FALSE(IsListedRelatorCode(code)) << Utf8(code);
    }
    // "AB" is the first slot and "ZZ" the last filled one, so a search that left out either end
    // would fail here.
    for (const char16_t* code : {u"XX", u"ZZ", u"AB", u"YU", u"RU"}) {
        EXPECT_TRUE(IsListedCountryCode(code)) << Utf8(code);
    }
    // "R" and "RUS" share letters with the listed "RU" but differ in length, and the empty code
    // must not match the free slots, whose rows are empty too.
    for (const char16_t* code : {u"SS", u"CW", u"BQ", u"ru", u"RUS", u"R", u""}) {
        EXPECT_FALSE(IsListedCountryCode(code)) << Utf8(code);
    }
}

// Nothing writes the tables once the run has started: they are constant data, and their
// rows are there before the first lookup.
TEST_F(CodeTablesTest, TheTablesAreConstantAndThereFromTheStart) {
    // Checked when the test is compiled, so dropping const from a table stops the build. A
    // reference type never counts as const itself, which is why the reference is taken off first.
    static_assert(std::is_const_v<std::remove_reference_t<decltype(g_languageTable)>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(g_relatorCodeTable)>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(g_countryCodeTable)>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(g_nameFormTable)>>);
    EXPECT_EQ(Utf8(g_languageTable[0]), "9az|абазинский|Абазин|");
    EXPECT_TRUE(IsListedLanguageCode(u"9az"));
}

TEST(RowValueTest, IsTheTextBetweenTheSecondAndTheThirdBar) {
    Text value = u"left over";
    // The value ends at the third bar, so the fourth field "more" is not part of it.
    EXPECT_TRUE(GetRowValue(u"abc|name|short|more|", value));
    EXPECT_EQ(Utf8(value), "short");
    // Two bars side by side make an empty value, and that counts as found. Only the return value
    // tells it from a row without a value.
    EXPECT_TRUE(GetRowValue(u"abc|name||", value));
    EXPECT_EQ(Utf8(value), "");
    // Without a third bar the text after the second one is not taken as a value, not even in part.
    EXPECT_FALSE(GetRowValue(u"abc|name|short", value));
    EXPECT_EQ(Utf8(value), "");
    // Filled again because the value is empty by now, and the check after the empty row would
    // otherwise not show that it is cleared.
    value = u"left over";
    EXPECT_FALSE(GetRowValue(u"", value));
    EXPECT_EQ(Utf8(value), "");
}

using vorlane::testing::EnvironmentScope;

// A directory of code-table files written in code page 866 for one test.
class AlephTablesTest : public CodeTablesTest {
  protected:
    void SetUp() override {
        // The process number and the test's name go into the directory name, so that tests run
        // side by side do not write into each other's files.
        directory_ = std::filesystem::temp_directory_path() /
                     ("vorlane_tables_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
        dirScope_.emplace(kTableDirVariable, directory_.string());
    }
    void TearDown() override {
        // The variable's scope ends before the directory is removed, so the variable set for the
        // test does not outlive the directory it names.
        dirScope_.reset();
        std::filesystem::remove_all(directory_);
    }
    // The lines are joined by lineEnd and encoded in code page 866.
    void WriteTable(std::string_view name, std::initializer_list<TextView> lines,
                    std::string lineEnd = "\n") {
        // Opening the file empties an earlier one of that name, so a second call replaces the
        // table. The stream closes at the end of this method, and the lines are in the file before
        // a lookup opens it.
        std::ofstream out(directory_ / std::string(name), std::ios::binary);
        for (TextView line : lines) {
            // The last line gets its line end too. Code page 866 has one byte for a character, so
            // lengths in the file equal those of the text.
            out << sys::EncodeCodePage(sys::CodePage::kCp866, line) << lineEnd;
        }
    }
    std::filesystem::path directory_;
    // Optional so that the scope can begin in SetUp, once the directory exists, and end in
    // TearDown before it is removed.
    std::optional<EnvironmentScope> dirScope_;
};

TEST_F(AlephTablesTest, TheFirstLineOfTheCodeEndsTheRelatorLookup) {
    WriteTable(kAlephRelatorFile, {u"070|Автор|", u"440|Иллюстратор|", u"440|Иллюстратор|ил.|",
                                   u"340|Редактор|ред.|"});
    Text out = u"left over";
    // The first line of 440 has no abbreviation and ends the search, although the next line has
    // "ил.". This differs from the lookup in the built-in table, which goes on to the later row
    // and gives "ил." for the same code.
    LookupRelatorAbbreviationAleph(u"", u"440", out);
    EXPECT_EQ(Utf8(out), "");
    LookupRelatorAbbreviationAleph(u"", u"340", out);
    EXPECT_EQ(Utf8(out), "ред.");
    out = u"left over";
    LookupRelatorAbbreviationAleph(u"", u"999", out);
    EXPECT_EQ(Utf8(out), "");
}

TEST_F(AlephTablesTest, LinesAreReadWholeWithoutTheirLineEnds) {
    // The tail of a long line is no line of its own, so it cannot match a code.
    const Text longLine = u"070|" + Text(75, u'x') + u"|" + u"340|Редактор|ред.|";
    // The lines end in a carriage return and a line feed here, and the comparisons below fail if
    // either is left on a line.
    WriteTable(kAlephRelatorFile, {longLine, u"340|Редактор|р.|"}, "\r\n");
    std::vector<Text> lines;
    EXPECT_TRUE(ReadAlephTableLines(kAlephRelatorFile, [&](TextView line) {
        lines.emplace_back(line);
        return true;
    }));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(Utf8(lines[1]), "340|Редактор|р.|");
    Text out;
    // The abbreviation must come from the second line. "ред." here would mean that the tail of the
    // long line had been matched.
    LookupRelatorAbbreviationAleph(u"", u"340", out);
    EXPECT_EQ(Utf8(out), "р.");
}

TEST_F(AlephTablesTest, AByte1AEndsTheData) {
    {
        // The inner block closes the stream, so the bytes are in the file before it is read.
        std::ofstream out(directory_ / std::string(kAlephRelatorFile), std::ios::binary);
        out << "070|A|\n440|B|x\x1A|\n340|C|y|\n";
    }
    std::vector<std::string> lines;
    ReadAlephTableLines(kAlephRelatorFile, [&](TextView line) {
        lines.push_back(Utf8(line));
        return true;
    });
    // The text before the byte is still handed over as a line, though no line end follows it. The
    // bar after the byte and the whole line of 340 are gone.
    EXPECT_EQ(lines, (std::vector<std::string>{"070|A|", "440|B|x"}));
}

TEST_F(AlephTablesTest, AFileThatCannotBeOpenedGivesTheEmptyResult) {
    Text out = u"left over";
    LookupRelatorAbbreviationAleph(u"", u"340", out);  // no file in the directory
    EXPECT_EQ(Utf8(out), "");
    // From here on the file exists and holds the code, so an empty result below comes from the
    // variable and not from a lack of data.
    WriteTable(kAlephRelatorFile, {u"340|Редактор|ред.|"});
    for (const std::optional<std::string>& directory :
         std::initializer_list<std::optional<std::string>>{std::nullopt, ""}) {
        // Covers the fixture's own setting for one turn of the loop: first with no value for the
        // variable, then with an empty one. Neither may lead to a file being read.
        EnvironmentScope unset(kTableDirVariable, directory);
        out = u"left over";
        LookupRelatorAbbreviationAleph(u"", u"340", out);
        EXPECT_EQ(Utf8(out), "");
        // The reader reports the failure by its result, while the lookup just gives an empty text,
        // the same as for a code without an abbreviation.
        EXPECT_FALSE(ReadAlephTableLines(kAlephRelatorFile, [](TextView) { return true; }));
    }
}

}  // namespace
}  // namespace vorlane
