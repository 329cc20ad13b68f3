// The ncursesw presenter and the screen read-back.
//
// The presenter keeps a copy of the cells it last drew and draws only the cells that
// differ. Colours: with 16 colours and enough pairs each PC attribute gets its own pair
// (bit 7, the blink bit, shows as a bright background); with 8 colours the bright
// foreground becomes bold and the bright background its dark form.
#include "platform/terminal/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/process.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/terminal/video.h"

namespace {

// The terminal colour of each PC colour number (PC: blue 1, green 2, cyan 3, red 4 ...).
constexpr short pc_to_ansi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct terminal_state {
    SCREEN* term_screen = nullptr;
    bool active = false;
    bool sixteen = false;  // one pair per attribute, bright colours 8-15
    std::bitset<256> pair_ready;
    uint16_t shown[SCREEN_CELLS];  // what the terminal shows now
    bool shown_valid = false;
    termios shell_termios;  // the terminal's mode before the start
    bool have_shell_termios = false;
    char leave_sequence[256];  // written by the emergency restore of a fatal signal
    size_t leave_length = 0;
    volatile std::sig_atomic_t resized = 0;  // the terminal changed its size
    std::string unread;     // input read while waiting for an answer, given to the key source
    int sixel_answer = -1;  // -1 not asked yet, else 0 or 1
};
terminal_state term;

void write_all(const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone; the key source will notice
        data += n;
        size -= size_t(n);
    }
}

// Parses a primary device attributes answer "ESC [ ? n ; n ... c" at the start of
// `in`: its length, 0 when `in` does not start with one, -1 when it may still grow.
int device_attributes(const std::string& in, bool& sixel) {
    static const char lead[] = "\x1b[?";
    size_t n = std::min(in.size(), sizeof lead - 1);
    if (in.compare(0, n, lead, n) != 0) return 0;
    if (in.size() < sizeof lead - 1) return -1;
    int value = 0;
    sixel = false;
    for (size_t i = sizeof lead - 1; i < in.size(); ++i) {
        char ch = in[i];
        if (ch >= '0' && ch <= '9') {
            value = value * 10 + (ch - '0');
        } else if (ch == ';' || ch == 'c') {
            if (value == 4) sixel = true;
            value = 0;
            if (ch == 'c') return int(i + 1);
        } else {
            return 0;
        }
    }
    return -1;
}

void on_resize(int) {
    term.resized = 1;
}

void append_cap(const char* name) {
    const char* cap = tigetstr(const_cast<char*>(name));
    if (!cap || cap == reinterpret_cast<const char*>(-1)) return;
    size_t n = std::strlen(cap);
    if (term.leave_length + n >= sizeof term.leave_sequence) return;
    std::memcpy(term.leave_sequence + term.leave_length, cap, n);
    term.leave_length += n;
}

// For a fatal signal: only async-signal-safe calls, then the default action.
void emergency_restore(int sig) {
    if (term.active) {
        // Nothing can be done about a failed write on the way down.
        if (term.leave_length &&
            ::write(STDOUT_FILENO, term.leave_sequence, term.leave_length) < 0) {
        }
        if (term.have_shell_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &term.shell_termios);
        term.active = false;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_exit_guards() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(term_stop);
    std::set_terminate([] {
        term_stop();
        std::abort();
    });
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(sig, emergency_restore);
}

// The curses attributes and pair of a PC attribute byte.
void colour_of(uint8_t pc, attr_t& attrs, short& pair) {
    int fg = pc & 0x0F, bg = pc >> 4;
    attrs = A_NORMAL;
    if (!has_colors()) {
        pair = 0;
        if (bg & 7) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        return;
    }
    int index;
    short f, b;
    if (term.sixteen) {
        index = pc;
        f = short(pc_to_ansi[fg & 7] + (fg & 8));
        b = short(pc_to_ansi[bg & 7] + (bg & 8));
    } else {
        index = (bg & 7) * 8 + (fg & 7);
        f = pc_to_ansi[fg & 7];
        b = pc_to_ansi[bg & 7];
        if (fg & 8) attrs |= A_BOLD;
    }
    pair = short(index + 1);
    if (pair >= COLOR_PAIRS) {
        pair = 0;  // the terminal's own colours rather than none at all
        return;
    }
    if (!term.pair_ready[index]) {
        init_pair(pair, f, b);
        term.pair_ready[index] = true;
    }
}

void refuse(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}

// COLUMNS and LINES override the size the terminal reports. A size no terminal has
// would make the screen library fail for want of memory, and TERM would take the blame:
// such a value is refused by name first.
constexpr long TERM_SIZE_MAX = 9999;

void refuse_absurd_size() {
    for (const char* name : {"COLUMNS", "LINES"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        errno = 0;
        const long n = std::strtol(value, nullptr, 10);
        if (n > TERM_SIZE_MAX || errno == ERANGE) {
            std::fprintf(stderr,
                         "zelm: %s=%.20s is larger than any terminal (at most %ld); unset it to "
                         "use the terminal's own size.\n",
                         name, value, TERM_SIZE_MAX);
            std::exit(1);
        }
    }
}

}  // namespace

void term_start() {
    if (term.active) return;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        refuse("zelm: this program needs a terminal (standard input and output).");
    // The glyphs go out as UTF-8; a locale without it would leave the frames blank.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    term.have_shell_termios = ::tcgetattr(STDIN_FILENO, &term.shell_termios) == 0;
    refuse_absurd_size();
    term.term_screen = newterm(nullptr, stdout, stdin);
    if (!term.term_screen) {
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "zelm: the terminal type in TERM (%s) is not known.\n",
                     type ? type : "");
        std::exit(1);
    }
    set_term(term.term_screen);
    // A terminal that cannot place the cursor (TERM=dumb) would show the screen as one
    // run-on line.
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (!cup || cup == reinterpret_cast<const char*>(-1)) {
        endwin();
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "zelm: the terminal type in TERM (%s) cannot place the cursor.\n",
                     type ? type : "");
        std::exit(1);
    }
    if (LINES < SCREEN_ROWS || COLS < SCREEN_COLS) {
        int lines = LINES, cols = COLS;
        endwin();
        std::fprintf(stderr, "zelm: needs a terminal of at least %d x %d; this one has %d x %d.\n",
                     SCREEN_COLS, SCREEN_ROWS, cols, lines);
        std::exit(1);
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    // Every Ctrl-letter reaches the program: flow control, suspend, quit and the
    // literal-next and discard characters are off. Ctrl-C still raises SIGINT.
    termios t;
    if (::tcgetattr(STDIN_FILENO, &t) == 0) {
        t.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR);
        t.c_lflag &= ~tcflag_t(IEXTEN);
        t.c_cc[VSUSP] = _POSIX_VDISABLE;
        t.c_cc[VQUIT] = _POSIX_VDISABLE;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
    }
    def_prog_mode();
    if (has_colors()) {
        start_color();
        term.sixteen = COLORS >= 16 && COLOR_PAIRS > 256;
    }
    term.pair_ready.reset();
    term.leave_length = 0;
    append_cap("sgr0");
    append_cap("cnorm");
    append_cap("rmcup");
    term.active = true;
    term.shown_valid = false;
    install_exit_guards();
    exit_add_restore_hook(term_stop);
    process_set_handover(term_suspend, term_resume);
    struct sigaction sa {};
    sa.sa_handler = on_resize;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, nullptr);
    term_flush();
}

void term_stop() {
    if (!term.active) return;
    term.active = false;
    endwin();
    std::fflush(stdout);
    if (term.have_shell_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &term.shell_termios);
}

bool term_active() {
    return term.active;
}

void term_flush() {
    if (!term.active) return;
    if (term.resized) {
        // Leaving and re-entering curses makes it read the new size; then draw everything.
        term.resized = 0;
        endwin();
        refresh();
        clearok(curscr, TRUE);
        term.shown_valid = false;
    }
    for (int i = 0; i < SCREEN_CELLS; ++i) {
        uint16_t cell = video_cells[i];
        if (term.shown_valid && term.shown[i] == cell) continue;
        attr_t attrs;
        short pair;
        colour_of(cell_attr(cell), attrs, pair);
        wchar_t glyph[2] = {wchar_t(cp437_to_unicode(cell_char(cell))), 0};
        cchar_t cc;
        setcchar(&cc, glyph, attrs, pair, nullptr);
        mvadd_wch(i / SCREEN_COLS, i % SCREEN_COLS, &cc);
        term.shown[i] = cell;
    }
    term.shown_valid = true;
    int row = video_cursor_row(), col = video_cursor_col();
    if (row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS) {
        curs_set(1);
        move(row, col);
    } else {
        curs_set(0);
    }
    refresh();
}

void term_bell() {
    if (term.active) beep();
}

void term_suspend() {
    if (!term.active) return;
    endwin();
    std::fflush(stdout);
}

void term_resume() {
    if (!term.active) return;
    reset_prog_mode();
    clearok(curscr, TRUE);
    term.shown_valid = false;
    term_flush();
}

void term_picture_show(const std::string& bytes) {
    if (!term.active) return;
    refresh();
    static const char clear[] = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    write_all(clear, sizeof clear - 1);
    write_all(bytes.data(), bytes.size());
}

void term_picture_end() {
    if (!term.active) return;
    static const char clear[] = "\x1b[0m\x1b[H\x1b[2J";
    write_all(clear, sizeof clear - 1);
    // Curses still believes its old screen stands and the cursor is as it left it.
    curs_set(0);
    clearok(curscr, TRUE);
    term.shown_valid = false;
    term_flush();
}

bool term_sixel_supported() {
    if (!term.active) return false;
    if (term.sixel_answer >= 0) return term.sixel_answer == 1;
    term.sixel_answer = 0;
    refresh();
    write_all("\x1b[c", 3);
    std::string in;
    int waited = 0;
    while (waited < 500) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        waited += 50;
        if (r <= 0) continue;
        char buf[64];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, size_t(n));
        // The answer may follow keys typed before it; those stay input.
        size_t esc = in.find("\x1b[?");
        if (esc == std::string::npos) continue;
        bool sixel = false;
        int length = device_attributes(in.substr(esc), sixel);
        if (length > 0) {
            term.sixel_answer = sixel ? 1 : 0;
            in.erase(esc, size_t(length));
            break;
        }
    }
    term.unread += in;
    return term.sixel_answer == 1;
}

void term_size(int& rows, int& cols) {
    rows = cols = 0;
    if (!term.active) return;
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    } else {
        rows = LINES;
        cols = COLS;
    }
}

bool term_read_bytes(std::string& out, int timeout_ms) {
    if (!term.unread.empty()) {
        out += term.unread;
        term.unread.clear();
        return true;
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r <= 0) return false;
    char buf[64];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
        // The terminal went away: nobody can type Alt-X any more.
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            term_stop();
            std::_Exit(1);
        }
        return false;
    }
    out.append(buf, size_t(n));
    return true;
}

std::string screen_text(int col, int row, int count) {
    std::string s;
    if (row < 0 || row >= SCREEN_ROWS) return s;
    for (int c = std::max(col, 0); c < std::min(col + count, SCREEN_COLS); ++c)
        s += char(cell_char(video_cells[row * SCREEN_COLS + c]));
    return s;
}

std::string screen_row_text(int row) {
    return screen_text(0, row, SCREEN_COLS);
}

std::string screen_row_utf8(int row) {
    return cp437_to_utf8(screen_row_text(row), true);
}

std::string screen_dump() {
    std::string s;
    for (int r = 0; r < SCREEN_ROWS; ++r) s += screen_row_utf8(r) + '\n';
    return s;
}

uint8_t screen_attr(int col, int row) {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return 0;
    return cell_attr(video_cells[row * SCREEN_COLS + col]);
}
