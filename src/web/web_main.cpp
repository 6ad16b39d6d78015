// The program in a web page: one game on the page's display. When it ends
// (ESC), the page says so and offers a new game.
#include "play/driver.h"
#include "web/web_display.h"

extern "C" void amori_web_finished(int status, const char* problem);

int main() {
    // Static: the game sleeps inside runGame while the browser runs, and its
    // display lives as long as the page.
    static WebDisplay page;
    int status = 0;
    const char* problem = "";
    try {
        status = runGame(page);
    } catch (...) {
        status = 1;
        problem = "errore inatteso";
    }
    page.close();
    amori_web_finished(status, problem);
    return status;
}
