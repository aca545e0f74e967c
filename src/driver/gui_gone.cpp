#include "driver/gui_gone.h"

#include <poll.h>
#include <unistd.h>
#include "search/clock.h"

namespace {

bool gone = false;
long long last_asked = 0;
bool asked = false;

}  // namespace

bool GuiGone() {
  long long now = GetTime();
  if (gone || (asked && now == last_asked)) return gone;
  asked = true;
  last_asked = now;
  // No events asked for: a pipe without reader reports POLLERR, a socket
  // whose peer closed POLLHUP, whatever is asked.
  pollfd out = {STDOUT_FILENO, 0, 0};
  gone = poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
  return gone;
}
