// vorlane: RUSMARC records as catalogue cards, field layouts and error lists.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argv;
    if (argc > 1) {
        std::fprintf(stderr, "vorlane: пакетный режим ещё не реализован\n");
        return 2;
    }
    std::printf(
        "VORLANE: каталогизация записей RUSMARC (ISO 2709).\n"
        "В этой сборке готовы основы: операции над текстом UTF-16, доступ к полям,\n"
        "подполям и встроенным полям записи, перенос и выравнивание текста карточки.\n");
    return 0;
}
