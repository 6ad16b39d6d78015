// The bank read back item by item must equal the question table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bank/question_bank.h"

namespace {

struct Entry {
    const char* prompt;
    const char* options[5];
};

// Written out from the question table, independently of the stored lines.
const Entry kTable[27] = {
    {"Quale colore preferisci tra questi ?", {"Verde", "Rosso", "Blu", "Nero", "Giallo"}},
    {"Quale attore preferisci tra questi ?",
     {"Marcello Mastroianni", "Robert De Niro", "Alberto Sordi", "Marlon Brando", "Paul Newman"}},
    {"Qual \x82 la tua stagione preferita ?", {"Estate", "Primavera", "Autunno", "Inverno", ""}},
    {"Quale attrice preferisci tra queste ?",
     {"Sophia Loren", "Marilyn Monroe", "Audrey Hepburn", "Monica Vitti", "Meryl Streep"}},
    {"Quale piatto preferisci tra questi ?", {"Pasta", "Pollo", "Verdura", "Pesce", "Dessert"}},
    {"Dove preferiresti andare in vacanza all'estero ?", {"Cina", "Brasile", "Francia", "Zaire", "Spagna"}},
    {"Dove preferisci ricevere le carezze ?",
     {"Fra i capelli", "Sulla schiena", "Sul petto", "Sulle gambe", "Su tutto il corpo"}},
    {"Quale film preferiresti vedere tra questi ?",
     {"Nuovo cinema paradiso", "Arancia maccanica", "Kramer contro Kramer", "L'esorcista", "Rambo"}},
    {"Un partner ideale deve essere innanzitutto una persona...",
     {"Di bella presenza", "Intelligente", "Dolce", "Altruista", "Sensuale"}},
    {"Quale libro preferiresti leggere tra i seguenti ?",
     {"La profezia di Celestino", "I dolori del giovane Werter", "Va' dove ti porta il cuore", "I promessi sposi",
      "Sesso? Fai da te!"}},
    {"Quale gruppo rock preferisci tra i seguenti ?", {"Wham!", "The Doors", "Iron Maiden", "The Cure", "Sex Pistols"}},
    {"Quale genere musicale preferisci tra i seguenti ?", {"Rock", "Jazz", "Classica", "Blues", "Heavy Metal"}},
    {"Quale mestiere preferiresti fare tra i seguenti ?",
     {"Muratore", "Autista", "Fioraio", "Giornalaio", "Agricoltore"}},
    {"Quale professione preferiresti esercitare tra le seguenti ?",
     {"Commercialista", "Notaio", "Avvocato", "Giudice", "Ingegnere"}},
    {"Una materia che odi \x82...", {"La matematica", "La letteratura", "La filosofia", "La geografia", "La storia"}},
    {"Ti interesserebbe approfondire...",
     {"La matematica", "La letteratura", "La filosofia", "La geografia", "La storia"}},
    {"Il tuo seme preferito in un mazzo di carte \x82...",
     {"Cuori \x03", "Quadri \x04", "Fiori \x05", "Picche \x06", ""}},
    {"Se tu fossi una valuta straniera saresti...",
     {"Il dollaro", "La sterlina", "Il franco francese", "La peseta spagnola", "Il rublo russo"}},
    {"Se tu fossi un personaggio storico saresti...",
     {"Giulio Cesare", "Napoleone Bonaparte", "Cleopatra", "Cristoforo Colombo", "Giuseppe Garibaldi"}},
    {"Una vera donna deve essere...",
     {"calda e passionale", "una brava cuoca", "una gheisha", "l'angelo del focolare", "in carriera"}},
    {"Una vero uomo deve essere...",
     {"caldo e passionale", "una bravo marito", "un buon padre", "un gran lavoratore", "un macho"}},
    {"Il mese piu' romantico dell'anno e'...", {"Settembre", "Agosto", "Marzo", "Novembre", "Gennaio"}},
    {"La stagione piu' romantica dell'anno e'...", {"Primavera", "Estate", "Autunno", "Inverno", ""}},
    {"Un bel nome maschile potrebbe essere...", {"Ulrico", "Ireneo", "Damaso", "Eustorgio", "Auscano"}},
    {"Un bel nome femminile potrebbe essere...", {"Edda", "Priscilla", "Marciana", "Brigida", "Severa"}},
    {"Se ad una festa il partner ti trascura...",
     {"fai una scenata", "al momento fai finta di nulla", "te ne vai", "cerchi di capire", "cerchi di farti notare"}},
    {"Se tu fossi un parlamentare...",
     {"faresti un mucchio di leggi", "staresti a casa a grattarti", "ti vergogneresti",
      "cercheresti di ripulire la classe politica", "seguiresti le buone e le cattive correnti"}},
};

TEST(QuestionBank, ReadsBackTheTableThenTheSentinel) {
    QuestionBank bank;
    rewind(bank);
    for (int n = 0; n < 27; ++n) {
        Question q = readNext(bank);
        EXPECT_EQ(q.prompt, kTable[n].prompt) << "question " << n + 1;
        for (int p = 0; p < 5; ++p) EXPECT_EQ(q.options[p], kTable[n].options[p]) << "question " << n + 1 << " option " << p;
    }
    Question sentinel = readNext(bank);
    EXPECT_EQ(sentinel.prompt, "*");
    for (const auto& option : sentinel.options) EXPECT_EQ(option, "");
}

TEST(QuestionBank, RewindStartsAgainFromQuestionOne) {
    QuestionBank bank;
    for (int i = 0; i < 5; ++i) readNext(bank);
    rewind(bank);
    EXPECT_EQ(readNext(bank).prompt, kTable[0].prompt);
    rewind(bank);
    for (int i = 0; i < 16; ++i) readNext(bank);
    EXPECT_EQ(readNext(bank).options[0], "Cuori \x03");
}

TEST(QuestionBank, CountsTwentySevenQuestionsUpToTheSentinel) {
    QuestionBank bank;
    int count = 0;
    rewind(bank);
    for (int i = 0; i < 28; ++i)
        if (readNext(bank).prompt != "*") ++count;
    EXPECT_EQ(count, 27);
}

TEST(QuestionBank, TextsKeepTheirLimits) {
    QuestionBank bank;
    std::size_t longestPrompt = 0, longestOption = 0;
    int longestPromptAt = 0;
    std::vector<std::pair<int, int>> empty;
    for (int n = 1; n <= 27; ++n) {
        Question q = readNext(bank);
        EXPECT_GE(q.prompt.size(), 24u) << n;
        if (q.prompt.size() > longestPrompt) longestPrompt = q.prompt.size(), longestPromptAt = n;
        for (int p = 0; p < 5; ++p) {
            longestOption = std::max(longestOption, q.options[p].size());
            if (q.options[p].empty()) empty.emplace_back(n, p);
            EXPECT_EQ(q.options[p].find(','), std::string::npos);
            for (int o = 0; o < p && !q.options[p].empty(); ++o) EXPECT_NE(q.options[p], q.options[o]) << n;
        }
    }
    EXPECT_EQ(longestPrompt, 59u);
    EXPECT_EQ(longestPromptAt, 14);
    EXPECT_EQ(longestOption, 42u);
    EXPECT_EQ(empty, (std::vector<std::pair<int, int>>{{3, 4}, {17, 4}, {23, 4}}));
}

TEST(QuestionBank, StoredLinesQuoteExactlyTheListedItems) {
    // Prompts always; options that hold a suit, "!" or "?", the empty ones, and the currencies 0 to 2.
    const std::pair<int, const char*> quotedOptions[] = {
        {3, "\"\""}, {10, "\"Sesso? Fai da te!\""}, {11, "\"Wham!\""}, {17, "\"Cuori \x03\""},
        {17, "\"Picche \x06\""}, {17, "\"\""}, {18, "\"Il franco francese\""}, {23, "\"\""},
    };
    for (const auto& [n, item] : quotedOptions)
        EXPECT_NE(std::string(kStoredBankLines[n - 1]).find(item), std::string::npos) << n << " " << item;
    EXPECT_NE(std::string(kStoredBankLines[17]).find(",La peseta spagnola,"), std::string::npos);
    EXPECT_NE(std::string(kStoredBankLines[9]).find(",I promessi sposi,"), std::string::npos);
    for (int n = 1; n <= 27; ++n) EXPECT_EQ(kStoredBankLines[n - 1][0], '"') << n;
    EXPECT_STREQ(kStoredBankLines[27], "*");
}

}  // namespace
