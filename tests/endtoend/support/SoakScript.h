#pragma once
// A headless script of random play, made line by line as the runner reads it: clicks anywhere
// on the stage but on the main menu's Quit button, keys, short waits, and every so many events
// a whole game cycled (a new easy game started from the main menu and won through
// "cheatWin"), so that long random play passes through every screen many times. Before each
// line the runner reads, `beforeLine` sees the number of the line about to run, and at the end
// of each cycled game `afterGame` runs: the soak checks and measures there, between events,
// as a person's input would leave the game. Used by the soak test and the memory soak
// benchmark; the same seed gives the same script.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

namespace endtoend {

class SoakScript : public std::streambuf {
public:
    struct Options {
        uint64_t seed = 1;
        long events = 20000;
        int games = 6;          // whole games cycled, spread evenly over the events
        bool touchKeys = false; // more arrow keys and Enter, as touch play uses them
        // The arrow keys move an emulated pointer (steps of 25 pixels from the top-left corner,
        // kept on the 1024 by 600 design area), whose Enter clicks what it is over: no Enter is
        // sent while it is over Quit, a key DOWN in its place, and before each Enter the pointer
        // is put where the script has it ("setCursorPosition").
        bool emulatedPointer = false;
    };
    std::function<void(long line)> beforeLine;
    std::function<void(int game)> afterGame;

    explicit SoakScript(Options options) : options_(options), random_(options.seed) {}

    long linesMade() const { return lines_; }
    int gamesCycled() const { return games_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!nextLine()) return traits_type::eof();
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    // The main menu's Quit button (392, 438, 240 x 56), with a margin for the glow around its
    // text, which takes clicks too: the run is to go on.
    static bool onQuit(int x, int y) {
        constexpr int MARGIN = 20;
        return x >= 392 - MARGIN && x < 632 + MARGIN && y >= 438 - MARGIN && y < 494 + MARGIN;
    }

    bool nextLine() {
        if (!pending_.empty()) return take();
        if (events_ >= options_.events) {
            if (ended_) return false;
            ended_ = true;
            pending_ = "quit\n";
            return take();
        }
        const long perGame = options_.games > 0 ? std::max(1L, options_.events / options_.games) : 0;
        if (perGame && events_ % perGame == 0 && games_ < options_.games && !cycledAt(events_)) {
            cycled_ = events_;
            pending_ = cycleGame();
            return take();
        }
        events_++;
        std::ostringstream s;
        const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
        const int keyShare = options_.touchKeys ? 40 : 15;
        if (kind < 100 - keyShare - 10) {
            int x, y;
            do {
                x = std::uniform_int_distribution<int>(0, 1023)(random_);
                y = std::uniform_int_distribution<int>(0, 599)(random_);
            } while (onQuit(x, y));
            s << "click " << x << " " << y << "\n";
        } else if (kind < 90) {
            static const char* KEYS[] = {"LEFT", "RIGHT",  "UP",  "DOWN", "ENTER", "SPACE",
                                         "N",    "ESCAPE", "TAB", "H",    "1"};
            const int touchKeys = 5, all = int(std::size(KEYS));
            std::string key =
                KEYS[std::uniform_int_distribution<int>(0, options_.touchKeys ? touchKeys - 1 : all - 1)(random_)];
            if (options_.emulatedPointer) key = followPointer(key);
            // The game's pointer does not take every step counted here: while the more-games
            // page is shown, the keys go to it and not to the game. Before an Enter the pointer
            // is put where the script has it, known to be off Quit.
            if (options_.emulatedPointer && key == "ENTER")
                s << "action setCursorPosition," << pointerX_ << "," << pointerY_ << "\n";
            s << "key " << key << "\n";
        } else {
            s << "wait " << std::uniform_int_distribution<int>(20, 1500)(random_) << "\n";
        }
        pending_ = s.str();
        return take();
    }
    // The emulated pointer moved as the key moves it; an Enter over Quit becomes a key DOWN.
    std::string followPointer(std::string key) {
        constexpr int STEP = 25, WIDTH = 1024, HEIGHT = 600;
        if (key == "ENTER" && onQuit(pointerX_, pointerY_)) key = "DOWN";
        const int dx = key == "LEFT"    ? -STEP
                       : key == "RIGHT" ? STEP
                                        : 0,
                  dy = key == "UP"     ? -STEP
                       : key == "DOWN" ? STEP
                                       : 0;
        // A step out of the design area is taken back.
        if (pointerX_ + dx >= 0 && pointerX_ + dx <= WIDTH) pointerX_ += dx;
        if (pointerY_ + dy >= 0 && pointerY_ + dy <= HEIGHT) pointerY_ += dy;
        return key;
    }
    bool cycledAt(long event) const { return cycled_ == event; }
    // Back to the main menu from wherever play is, an easy game started with the menus'
    // buttons, won through "cheatWin", and the won screen left, each after its screen change.
    // The first cycle comes before any random event, so that the score has a value from then on.
    static std::string cycleGame() {
        return "action setVar,gameRunning,;showMainMenu\nwait 1500\nclick 512 273\nwait 1000\nclick 196 348\n"
               "wait 1500\naction cheatWin\nwait 1500\nclick 512 554\nwait 1500\n#game-cycled\n";
    }
    // Hands out the next line of `pending_`, reporting it first.
    bool take() {
        const size_t end = pending_.find('\n');
        line_ = pending_.substr(0, end + 1);
        pending_.erase(0, end + 1);
        if (line_ == "#game-cycled\n") {
            games_++;
            if (afterGame) afterGame(games_);
        }
        if (beforeLine) beforeLine(++lines_);
        return true;
    }

    Options options_;
    std::mt19937_64 random_;
    std::string pending_, line_;
    long events_ = 0, lines_ = 0, cycled_ = -1;
    int pointerX_ = 0, pointerY_ = 0;
    int games_ = 0;
    bool ended_ = false;
};

} // namespace endtoend
