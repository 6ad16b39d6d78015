// The table of the program's texts in English and Italian, and the lookup
// that puts an English message into the players' language.
#include "launch/messages.h"

#include <cstdlib>

// The usage text of --help. Its holes: the program's name twice, then the
// words of this system (HelpWords) for the --terminal line, the display
// chosen without an option, the status of a game ended from outside, and
// where to read more.
extern constexpr Message kHelpMessage{
    "Usage: {} [--terminal | --window [--fullscreen]]\n"
    "          [--phones[=ADDRESS:PORT]]\n"
    "   or: {} --help | --version\n"
    "A party game for one to nine men and one to nine women around one screen:\n"
    "everyone types a name and answers the same questions, then the game scrolls\n"
    "the ranking of every couple by affinity until ESC is pressed.\n"
    "\n"
    "Displays:\n"
    "{}"
    "  --window       play in a window showing the PC's 640 x 200 picture\n"
    "  --fullscreen   start the window full screen (implies --window)\n"
    "{}"
    "\n"
    "  --phones       the players join and play from their phones, over the\n"
    "                 local network: a joining screen shows a QR code and a link\n"
    "                 (every address of the computer, port 8437)\n"
    "  --phones=ADDRESS:PORT\n"
    "                 the same, listening on that address and port only\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Keys:\n"
    "  1 to 9         the number of men, then of women\n"
    "  digits, Enter  the number of questions each (Enter alone takes 10)\n"
    "  letters, Backspace, Enter\n"
    "                 a player's name (an empty one becomes a numbered name)\n"
    "  1 to 5         an answer\n"
    "  ESC            ends the game, in the field of the number of questions and\n"
    "                 during the one-second pauses: each group's opening screen,\n"
    "                 the analysis, and every line of the results\n"
    "  Ctrl+C         types a heart into a name, as on the PC, and does nothing\n"
    "                 elsewhere: it does not end the game\n"
    "  F11, Alt+Enter in the window: full screen and back (not keys of the game)\n"
    "\n"
    "Exit status: 0 after ESC; 1 when no display can show the game; 2 for a\n"
    "wrong command line; {}\n"
    "{}",

    "Uso: {} [--terminal | --window [--fullscreen]]\n"
    "        [--phones[=INDIRIZZO:PORTA]]\n"
    "  o: {} --help | --version\n"
    "Un gioco di società per un gruppo da uno a nove uomini e da una a nove donne\n"
    "davanti a uno schermo: ognuno scrive un nome e risponde alle stesse domande,\n"
    "poi il gioco fa scorrere la classifica di tutte le coppie per affinità finché\n"
    "non si preme ESC.\n"
    "\n"
    "Schermi:\n"
    "{}"
    "  --window       gioca in una finestra con l'immagine 640 x 200 del PC\n"
    "  --fullscreen   apre la finestra a schermo intero (implica --window)\n"
    "{}"
    "\n"
    "  --phones       i giocatori entrano e giocano dai loro telefoni, sulla rete\n"
    "                 locale: una schermata d'ingresso mostra un codice QR e un link\n"
    "                 (tutti gli indirizzi del computer, porta 8437)\n"
    "  --phones=INDIRIZZO:PORTA\n"
    "                 lo stesso, in ascolto solo su quell'indirizzo e porta\n"
    "\n"
    "  -h, --help     mostra questo aiuto ed esce\n"
    "  --version      mostra la versione ed esce\n"
    "\n"
    "Tasti:\n"
    "  da 1 a 9       il numero degli uomini, poi delle donne\n"
    "  cifre, Invio   il numero di domande per ciascuno (Invio da solo vale 10)\n"
    "  lettere, Backspace, Invio\n"
    "                 il nome di un giocatore (se vuoto, diventa un nome numerato)\n"
    "  da 1 a 5       una risposta\n"
    "  ESC            termina il gioco, nel campo del numero di domande e durante\n"
    "                 le pause di un secondo: la schermata d'apertura di ogni\n"
    "                 gruppo, l'analisi e ogni riga dei risultati\n"
    "  Ctrl+C         scrive un cuore in un nome, come sul PC, e altrove non fa\n"
    "                 nulla: non termina il gioco\n"
    "  F11, Alt+Invio nella finestra: schermo intero e ritorno (non tasti del gioco)\n"
    "\n"
    "Stato d'uscita: 0 dopo ESC; 1 se nessuno schermo può mostrare il gioco; 2 per\n"
    "una riga di comando sbagliata; {}\n"
    "{}"};

// A POSIX system's words: the terminal, the signals, the manual page.
extern constexpr HelpWords kPosixHelpWords{
    {"  --terminal     play in this terminal (at least 80 x 25, UTF-8)\n",
     "  --terminal     gioca in questo terminale (almeno 80 x 25, UTF-8)\n"},
    {"Without a display option the game plays in the terminal when started from\n"
     "one, and otherwise opens the window.\n",
     "Senza un'opzione di schermo il gioco si svolge nel terminale da cui è\n"
     "avviato, se lo è da un terminale, altrimenti apre la finestra.\n"},
    {"128 + n when signal n ended the game.", "128 + n se il segnale n ha terminato il gioco."},
    {"See the manual page amoricompatibilimetro(6) for more.\n",
     "Per saperne di più si veda la pagina di manuale amoricompatibilimetro(6).\n"},
};

// Windows's words: its console (whose code page the game sets itself), the
// status every console control event ends a process with, and the README
// that the installer and the zip put beside the program.
extern constexpr HelpWords kWindowsHelpWords{
    {"  --terminal     play in this console (at least 80 x 25)\n",
     "  --terminal     gioca in questa console (almeno 80 x 25)\n"},
    {"Without a display option the game plays in the console when started from\n"
     "one, and otherwise opens the window.\n",
     "Senza un'opzione di schermo il gioco si svolge nella console da cui è\n"
     "avviato, se lo è da una console, altrimenti apre la finestra.\n"},
    {"0xC000013A when closing the console,\n"
     "Ctrl+Break or logging off ended the game.",
     "0xC000013A se la chiusura della\n"
     "console, Ctrl+Break o la disconnessione hanno terminato il gioco."},
    {"See README.md beside the program for more.\n",
     "Per saperne di più si veda README.md accanto al programma.\n"},
};

// extern gives the constant external linkage, which a constexpr at namespace scope does not have
// by itself; versionText() in command_line.cpp needs it.
extern constexpr Message kLicenceMessage{
    "License MIT: free to use, copy, change and share; there is NO WARRANTY.",
    "Licenza MIT: si può usare, copiare, modificare e condividere; NESSUNA GARANZIA."};

// Like the licence text, it carries no line end of its own.
extern constexpr Message kTryHelpMessage{
    "Try '{} --help' for more information.",
    "Usare '{} --help' per maggiori informazioni."};

namespace {

// The English text is the key by which twinOf() and translated() find an entry, so it must match
// what the program reports character for character, with "{}" where the text varies. Parts are
// carried over by position: the Italian text needs the same holes in the same order. translated()
// takes the first entry that matches, so a broad pattern placed early would hide a narrower one
// after it.
constexpr Message kMessages[] = {
    kHelpMessage,
    kPosixHelpWords.terminal, kPosixHelpWords.automatic, kPosixHelpWords.endedFromOutside, kPosixHelpWords.more,
    kWindowsHelpWords.terminal, kWindowsHelpWords.automatic, kWindowsHelpWords.endedFromOutside,
    kWindowsHelpWords.more,
    kLicenceMessage,
    kTryHelpMessage,
    // The command line.
    {"option '{}' is ambiguous", "l'opzione '{}' è ambigua"},
    {"unrecognized option '{}'", "opzione '{}' non riconosciuta"},
    {"unexpected argument '{}'", "argomento '{}' inatteso"},
    {"--terminal and --window exclude each other", "--terminal e --window si escludono a vicenda"},
    {"--fullscreen is for the window, not the terminal", "--fullscreen è per la finestra, non per il terminale"},
    {"--phones wants ADDRESS:PORT, not '{}'", "--phones vuole INDIRIZZO:PORTA, non '{}'"},
    // The program.
    {"write error on standard output", "errore di scrittura sullo standard output"},
    {"unexpected failure", "errore imprevisto"},
    kOutOfMemoryMessage,
    {"no terminal and no window display to play in (try --terminal or --window)",
     "nessun terminale né finestra in cui giocare (provare --terminal o --window)"},
    {"this system has no such display", "questo sistema non ha lo schermo richiesto"},
};

// There is no way to escape it: a "{}" in a message of the table is a hole.
constexpr std::string_view kHole = "{}";

// The pattern's text between its holes.
std::vector<std::string_view> pieces(std::string_view pattern) {
    std::vector<std::string_view> found;
    for (;;) {
        const std::size_t hole = pattern.find(kHole);
        // When no hole is left, the position is npos and substr() takes the whole remainder as the
        // last piece.
        found.push_back(pattern.substr(0, hole));
        if (hole == std::string_view::npos) return found;
        pattern.remove_prefix(hole + kHole.size());
    }
}

// Whether text is the pattern with its holes filled; the fillings in parts.
// The first piece starts the text and the last ends it; each piece between
// is taken where it first occurs.
bool matches(std::string_view pattern, std::string_view text, std::vector<std::string>& parts) {
    const std::vector<std::string_view> fixed = pieces(pattern);
    // Without holes the texts must be equal. The parts are then left as an earlier attempt had
    // them, which does no harm: wordIn() reads none for a text without holes.
    if (fixed.size() == 1) return text == pattern;
    const std::string_view first = fixed.front(), last = fixed.back();
    // The length check keeps the first and last pieces from sharing characters. For "unexpected
    // argument '{}'" they are 21 and 1 long; the 21 characters "unexpected argument '" both start
    // and end as required, but 21 is less than 22. Without the check, the length computed below
    // would wrap around.
    if (text.size() < first.size() + last.size() || !text.starts_with(first) || !text.ends_with(last))
        return false;
    // What lies between the two ends. Since the last piece is tied to the end of the text, a
    // filling may itself contain that piece, such as a quote inside a quoted argument.
    std::string_view rest = text.substr(first.size(), text.size() - first.size() - last.size());
    parts.clear();
    // With the pattern "{} to {}", the text "x to y to z" gives "x" and then "y to z": the piece
    // between is taken at its first place, and the last hole gets all that remains. A return of
    // false from here may leave some parts filled; the next attempt on a pattern with holes clears
    // them.
    for (std::size_t i = 1; i + 1 < fixed.size(); ++i) {
        const std::size_t at = rest.find(fixed[i]);
        if (at == std::string_view::npos) return false;
        parts.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + fixed[i].size());
    }
    parts.emplace_back(rest);
    return true;
}

// An empty variable counts as unset, as POSIX has it for the locale variables.
bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// A locale's or a LANGUAGE entry's language: "it" of "it_IT.UTF-8@euro".
std::string_view languageCode(std::string_view name) { return name.substr(0, name.find_first_of("_.@")); }

}  // namespace

// A view of the static table, not a copy, valid as long as the program runs.
std::span<const Message> messageTable() { return kMessages; }

// Works on the values passed in and never reads the environment itself, so a result depends on the
// arguments alone. Null and empty values both count as unset.
Language languageOf(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    // The first variable set decides, even if it names a language the game does not have: LC_ALL
    // of "fr_FR" with LANG of "it_IT" gives English.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (isSet(value)) {
            locale = value;
            break;
        }
    }
    // This comes before LANGUAGE is looked at, so the list has no effect in the C or POSIX locale
    // or with no locale at all, the same precedence as gettext's.
    if (locale.empty() || locale == "C" || locale == "POSIX") return Language::English;
    if (isSet(language)) {
        std::string_view list = language;
        for (;;) {
            const std::size_t colon = list.find(':');
            // Entries are compared by language code alone, so "it_IT" counts as "it". With
            // "fr:it:en", "fr" is passed over and "it" decides; an empty entry is passed over too.
            const std::string_view code = languageCode(list.substr(0, colon));
            if (code == "it") return Language::Italian;
            if (code == "en") return Language::English;
            // A list that names neither language gives English, and the locale is not consulted
            // again: LANGUAGE of "fr" with LANG of "it_IT" gives English.
            if (colon == std::string_view::npos) return Language::English;
            list.remove_prefix(colon + 1);
        }
    }
    return languageCode(locale) == "it" ? Language::Italian : Language::English;
}

// The same choice without a LANGUAGE list: the null pointer counts as unset, so the locale's own
// language decides.
Language languageOf(const char* lcAll, const char* lcMessages, const char* lang) {
    return languageOf(nullptr, lcAll, lcMessages, lang);
}

namespace {

// Used by environmentLanguage() only when no locale variable is set; English until
// setSystemLanguage() says otherwise.
Language gSystemLanguage = Language::English;

}  // namespace

// Takes the bare two-letter code: "it" alone selects Italian, while "it_IT", an empty code or
// another language gives English.
void setSystemLanguage(std::string_view isoCode) {
    gSystemLanguage = isoCode == "it" ? Language::Italian : Language::English;
}

// The environment is read anew at each call and nothing is kept. It allocates nothing, which
// complainWithoutMemory() relies on.
Language environmentLanguage() {
    const char* lcAll = std::getenv("LC_ALL");
    const char* lcMessages = std::getenv("LC_MESSAGES");
    const char* lang = std::getenv("LANG");
    // One variable set is enough to leave the choice to languageOf(), so LC_ALL of "C" gives
    // English even where the system's language is Italian. LANGUAGE set alone does not count as a
    // locale.
    for (const char* value : {lcAll, lcMessages, lang})
        if (isSet(value)) return languageOf(std::getenv("LANGUAGE"), lcAll, lcMessages, lang);
    // No locale named at all: the system's own language (a Windows user's
    // settings), English on POSIX.
    return gSystemLanguage;
}

// The reverse of matches(): the pattern is cut at its holes and joined again with the parts
// between the pieces. "unexpected argument '{}'" with the part "x" becomes "argomento 'x'
// inatteso" in Italian. Since the cutting comes before the filling, a part that itself contains
// "{}", as a player's argument may, is copied as it stands.
std::string wordIn(const Message& message, Language language, const std::vector<std::string>& parts) {
    const std::vector<std::string_view> fixed =
        pieces(language == Language::Italian ? message.italian : message.english);
    std::string text(fixed.front());
    for (std::size_t i = 1; i < fixed.size(); ++i) {
        // Piece i follows hole i - 1. A hole with no part stays empty, and parts beyond the last
        // hole are dropped.
        if (i - 1 < parts.size()) text += parts[i - 1];
        text += fixed[i];
    }
    return text;
}

// The complaint must point to a message: the pointer is followed without a check.
std::string worded(const Complaint& complaint, Language language) {
    return wordIn(*complaint.message, language, complaint.parts);
}

// Compares whole texts and fills no holes, so a message with a varying part is not found here;
// translated() is for those. It builds no string, which is what lets complainWithoutMemory() use
// it. A text not in the table comes back as it was given, so the result may be a view of the
// caller's own characters and must not outlive them.
std::string_view twinOf(std::string_view english, Language language) {
    if (language == Language::English) return english;
    for (const Message& message : kMessages)
        if (message.english == english) return message.italian;
    return english;
}

// Recovers the varying parts from the finished English line and puts them into the Italian one:
// "unrecognized option '--foo'" matches with the part "--foo" and becomes "opzione '--foo' non
// riconosciuta". The parts themselves are not translated. A line that matches no entry is returned
// in English, so a message left out of the table still reaches the players.
std::string translated(const std::string& english, Language language) {
    if (language == Language::English) return english;
    std::vector<std::string> parts;
    for (const Message& message : kMessages)
        if (matches(message.english, english, parts)) return wordIn(message, language, parts);
    return english;
}
