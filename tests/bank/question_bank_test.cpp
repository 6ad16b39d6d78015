// The bank read back item by item must give the 27 questions below, each a
// prompt and five options in their bank positions, and then the sentinel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bank/question_bank.h"

namespace {

struct Entry {
    const char* prompt;
    const char* options[5];
};

// The game's 27 questions, prompt and options 0 to 4, written out
// independently of the stored lines.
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
    readNext(bank);  // the count rewinds first
    EXPECT_EQ(countBank(bank), 27);
    // The read position is left right behind the sentinel: nothing follows it.
    const Question after = readNext(bank);
    EXPECT_EQ(after.prompt, "");
    for (const auto& option : after.options) EXPECT_EQ(option, "");
    // The sentinel is the 28th entry and no question before it is empty.
    rewind(bank);
    for (int n = 1; n <= 27; ++n) {
        const Text prompt = readNext(bank).prompt;
        EXPECT_NE(prompt, "*") << n;
        EXPECT_NE(prompt, "") << n;
    }
    EXPECT_EQ(readNext(bank).prompt, "*");
}

// Counting reads no more entries than the bank has lines: without its
// sentinel every line counts as a question, and the count still ends.
TEST(QuestionBank, CountEndsWithTheLinesWhenTheSentinelIsMissing) {
    const char* const withSentinel[] = {"\"A ?\",1,2,3,4,5", "\"B ?\",1,2,3,4,\"\"", "*"};
    const char* const withoutSentinel[] = {"\"A ?\",1,2,3,4,5", "\"B ?\",1,2,3,4,\"\""};
    QuestionBank bank;
    bank.lines = withSentinel;
    EXPECT_EQ(countBank(bank), 2);
    bank.lines = withoutSentinel;
    EXPECT_EQ(countBank(bank), 2);
    bank.lines = {};
    EXPECT_EQ(countBank(bank), 0);
}

// What the question screen needs of every question, whatever the bank
// holds: a prompt that fits the 80 columns centred (78 codes at most, so it
// starts in column 1 or later), options that end by column 80 of their row
// (57 codes from column 24), at least one option to choose, and empty
// options only behind the others, in the last place, where the screen
// leaves their key unused.
TEST(QuestionBank, EveryQuestionFitsTheQuestionScreen) {
    QuestionBank bank;
    const int questions = countBank(bank);
    rewind(bank);
    for (int n = 1; n <= questions; ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        const Question q = readNext(bank);
        EXPECT_FALSE(q.prompt.empty());
        EXPECT_LE(q.prompt.size(), 78u);
        EXPECT_FALSE(q.options[0].empty());
        for (int p = 0; p < 5; ++p) {
            EXPECT_LE(q.options[p].size(), 57u) << "option " << p;
            if (q.options[p].empty()) {
                EXPECT_EQ(p, 4) << "an empty option before the last place";
            }
            EXPECT_EQ(q.options[p].find(','), std::string::npos);
            for (int o = 0; o < p && !q.options[p].empty(); ++o) EXPECT_NE(q.options[p], q.options[o]);
        }
    }
}

// The items of one stored line, split at the commas outside quotes, each
// with whether it was quoted.
std::vector<std::pair<std::string, bool>> storedItems(const std::string& line) {
    std::vector<std::pair<std::string, bool>> items;
    std::size_t at = 0;
    for (;;) {
        const bool quoted = at < line.size() && line[at] == '"';
        const std::size_t end = quoted ? line.find('"', at + 1) + 1 : line.find(',', at);
        items.emplace_back(line.substr(at, end - at), quoted);
        if (end >= line.size()) return items;
        at = end + 1;  // behind the comma
    }
}

TEST(QuestionBank, StoredLinesQuoteExactlyTheListedItems) {
    // Every prompt, and exactly these options (question, bank position): the
    // empty ones, those holding a card suit's code, "!" or "?", and the
    // currencies 0 to 2.
    const std::set<std::pair<int, int>> quotedOptions = {
        {3, 4}, {10, 4}, {11, 0}, {17, 0}, {17, 1}, {17, 2}, {17, 3}, {17, 4}, {18, 0}, {18, 1}, {18, 2}, {23, 4},
    };
    std::set<std::pair<int, int>> quoted;
    for (int n = 1; n <= 27; ++n) {
        const auto items = storedItems(kStoredBankLines[n - 1]);
        ASSERT_EQ(items.size(), 6u) << "question " << n;
        EXPECT_TRUE(items[0].second) << "the prompt of question " << n << " is not quoted";
        for (int p = 0; p < 5; ++p) {
            const auto& [item, isQuoted] = items[p + 1];
            if (isQuoted) quoted.emplace(n, p);
            else EXPECT_EQ(item.find('"'), std::string::npos) << n << " " << item;
        }
    }
    EXPECT_EQ(quoted, quotedOptions);
    EXPECT_STREQ(kStoredBankLines[27], "*");
}

}  // namespace
