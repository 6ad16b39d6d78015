// The question bank in its stored form: one line per entry, six comma-
// separated items (the prompt, then options 0 to 4), the closing "*" entry
// last. Prompts are quoted; options are quoted where they hold something an
// unquoted item cannot (a card suit's code, an exclamation or question
// mark, the empty text). Nothing is parsed ahead: every readNext reads the
// items at the read position.
#include "bank/question_bank.h"

namespace {

// Serves the bank's entries one at a time by scanning text from a position kept in the
// QuestionBank, a line index and an offset in that line. readNext pulls its items through
// readItem, which leaves the position behind the item's comma or at the start of the next line.
// That position is shared by every reader, so countBank moves it and a caller who then wants the
// first question has to rewind. The loops stop at the zero code that ends a C string, so no line
// lengths are kept.
constexpr const char* kLines[] = {
    "\"Quale colore preferisci tra questi ?\",Verde,Rosso,Blu,Nero,Giallo",
    "\"Quale attore preferisci tra questi ?\",Marcello Mastroianni,Robert De Niro,Alberto Sordi,Marlon Brando,"
    "Paul Newman",
    "\"Qual \x82 la tua stagione preferita ?\",Estate,Primavera,Autunno,Inverno,\"\"",
    "\"Quale attrice preferisci tra queste ?\",Sophia Loren,Marilyn Monroe,Audrey Hepburn,Monica Vitti,"
    "Meryl Streep",
    "\"Quale piatto preferisci tra questi ?\",Pasta,Pollo,Verdura,Pesce,Dessert",
    "\"Dove preferiresti andare in vacanza all'estero ?\",Cina,Brasile,Francia,Zaire,Spagna",
    "\"Dove preferisci ricevere le carezze ?\",Fra i capelli,Sulla schiena,Sul petto,Sulle gambe,"
    "Su tutto il corpo",
    "\"Quale film preferiresti vedere tra questi ?\",Nuovo cinema paradiso,Arancia maccanica,"
    "Kramer contro Kramer,L'esorcista,Rambo",
    "\"Un partner ideale deve essere innanzitutto una persona...\",Di bella presenza,Intelligente,Dolce,"
    "Altruista,Sensuale",
    "\"Quale libro preferiresti leggere tra i seguenti ?\",La profezia di Celestino,"
    "I dolori del giovane Werter,Va' dove ti porta il cuore,I promessi sposi,\"Sesso? Fai da te!\"",
    "\"Quale gruppo rock preferisci tra i seguenti ?\",\"Wham!\",The Doors,Iron Maiden,The Cure,Sex Pistols",
    "\"Quale genere musicale preferisci tra i seguenti ?\",Rock,Jazz,Classica,Blues,Heavy Metal",
    "\"Quale mestiere preferiresti fare tra i seguenti ?\",Muratore,Autista,Fioraio,Giornalaio,Agricoltore",
    "\"Quale professione preferiresti esercitare tra le seguenti ?\",Commercialista,Notaio,Avvocato,Giudice,"
    "Ingegnere",
    "\"Una materia che odi \x82...\",La matematica,La letteratura,La filosofia,La geografia,La storia",
    "\"Ti interesserebbe approfondire...\",La matematica,La letteratura,La filosofia,La geografia,La storia",
    "\"Il tuo seme preferito in un mazzo di carte \x82...\",\"Cuori \x03\",\"Quadri \x04\",\"Fiori \x05\","
    "\"Picche \x06\",\"\"",
    "\"Se tu fossi una valuta straniera saresti...\",\"Il dollaro\",\"La sterlina\",\"Il franco francese\","
    "La peseta spagnola,Il rublo russo",
    "\"Se tu fossi un personaggio storico saresti...\",Giulio Cesare,Napoleone Bonaparte,Cleopatra,"
    "Cristoforo Colombo,Giuseppe Garibaldi",
    "\"Una vera donna deve essere...\",calda e passionale,una brava cuoca,una gheisha,l'angelo del focolare,"
    "in carriera",
    "\"Una vero uomo deve essere...\",caldo e passionale,una bravo marito,un buon padre,un gran lavoratore,"
    "un macho",
    "\"Il mese piu' romantico dell'anno e'...\",Settembre,Agosto,Marzo,Novembre,Gennaio",
    "\"La stagione piu' romantica dell'anno e'...\",Primavera,Estate,Autunno,Inverno,\"\"",
    "\"Un bel nome maschile potrebbe essere...\",Ulrico,Ireneo,Damaso,Eustorgio,Auscano",
    "\"Un bel nome femminile potrebbe essere...\",Edda,Priscilla,Marciana,Brigida,Severa",
    "\"Se ad una festa il partner ti trascura...\",fai una scenata,al momento fai finta di nulla,te ne vai,"
    "cerchi di capire,cerchi di farti notare",
    "\"Se tu fossi un parlamentare...\",faresti un mucchio di leggi,staresti a casa a grattarti,"
    "ti vergogneresti,cercheresti di ripulire la classe politica,seguiresti le buone e le cattive correnti",
    "*",
};

}  // namespace

// The span takes its length from the array, so a line added above needs no count changed here. The
// extern declaration in the header gives this const external linkage; without it the name would be
// local to this translation unit.
const std::span<const char* const> kStoredBankLines = kLines;

namespace {

// A carriage return is not among these, so one in a stored line is not skipped as a blank.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int lineCount(const QuestionBank& bank) { return static_cast<int>(bank.lines.size()); }

// The code at the read position, or 0 at the end of its line.
char current(const QuestionBank& bank) {
    // Past the last line this gives 0 too, which ends the loops that read item codes; where the
    // two cases must differ, the caller compares line with lineCount.
    return bank.line < lineCount(bank) ? bank.lines[bank.line][bank.offset] : '\0';
}

void nextLine(QuestionBank& bank) {
    ++bank.line;
    bank.offset = 0;
}

// Blanks, tabs and line feeds, across line ends.
void skipSpaceAcrossLines(QuestionBank& bank) {
    while (bank.line < lineCount(bank)) {
        char c = current(bank);
        // A line's end counts as a blank here, so empty lines are passed over and an item missing
        // at the end of one line is taken from the next.
        if (c == '\0') nextLine(bank);
        else if (isSpace(c)) ++bank.offset;
        else return;
    }
}

Text readItem(QuestionBank& bank) {
    skipSpaceAcrossLines(bank);
    Text item;
    if (current(bank) == '"') {
        // Between quotes a comma is plain text and blanks are kept; only the closing quote or the
        // line's end stops the item.
        ++bank.offset;
        while (current(bank) != '"' && current(bank) != '\0') item += bank.lines[bank.line][bank.offset++];
        if (current(bank) == '"') ++bank.offset;
    } else {
        while (current(bank) != ',' && current(bank) != '\0') item += bank.lines[bank.line][bank.offset++];
        // Trailing blanks go, inner ones stay. For an item of blanks alone the search gives npos,
        // and npos + 1 wraps to 0, so the whole item is erased.
        item.erase(item.find_last_not_of(' ') + 1);
    }
    while (isSpace(current(bank))) ++bank.offset;
    // Stepping over the comma puts the next item right behind it. Anything else ends the entry's
    // line, and whatever still follows a closing quote there is passed over. The line check keeps
    // the index from growing once the bank is used up.
    if (current(bank) == ',') ++bank.offset;
    else if (bank.line < lineCount(bank)) nextLine(bank);
    return item;
}

}  // namespace

void rewind(QuestionBank& bank) {
    bank.line = 0;
    bank.offset = 0;
}

Question readNext(QuestionBank& bank) {
    Question question;
    question.prompt = readItem(bank);
    // The closing entry holds one item, so reading stops before the options, which stay empty.
    if (question.prompt == "*") return question;
    // An entry needs all six items: with only five, the last option would be read from the next
    // line's prompt and every later entry would be shifted. That is why questions with four
    // answers end in a quoted empty text.
    for (Text& option : question.options) option = readItem(bank);
    return question;
}

int countBank(QuestionBank& bank) {
    rewind(bank);
    // With the built-in 28 lines, 27 reads raise size to 27 and the 28th meets "*", so the result
    // is 27.
    int size = 0;
    while (size < lineCount(bank) && readNext(bank).prompt != "*") ++size;
    return size;
}
