#include "platform/terminal/tty_modes.h"

#include <termios.h>

namespace tv::platform::tty_modes {

bool set_raw_input(int fd) {
    termios modes;
    if (tcgetattr(fd, &modes) != 0) return false;
    modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;  // read() after poll() returns what is there, at least a byte
    modes.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &modes) == 0;
}

bool get_output_processing(int fd, bool& on) {
    termios modes;
    if (tcgetattr(fd, &modes) != 0) return false;
    on = (modes.c_oflag & OPOST) != 0;
    return true;
}

bool set_output_processing(int fd, bool on) {
    termios modes;
    if (tcgetattr(fd, &modes) != 0) return false;
    if (on) {
        modes.c_oflag |= OPOST;
    } else {
        modes.c_oflag &= ~OPOST;
    }
    return tcsetattr(fd, TCSADRAIN, &modes) == 0;  // what is already written keeps its CRs
}

}  // namespace tv::platform::tty_modes
