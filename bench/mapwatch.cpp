// Starts a program and reports, in milliseconds, how long it took until its first top-level
// window was mapped on the X display; then lets it paint for a while and ends it.
//
//   mapwatch SETTLE_MS PROGRAM [ARGUMENTS...]
//
// The map is seen through the root window's SubstructureNotify events, so the program under
// test needs no hook of its own and is timed exactly as a user would start it. Only windows
// that a window manager would manage count (override-redirect popups and tooltips do not).
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto GiveUpAfter = std::chrono::seconds(30);

// xcb hands events and errors over as malloc'ed blocks that the caller frees.
struct FreeDeleter {
    void operator()(void *block) const { std::free(block); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;
using Error = std::unique_ptr<xcb_generic_error_t, FreeDeleter>;

bool isTopLevelMap(const xcb_generic_event_t *event, xcb_window_t root)
{
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
        return false;
    const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
    return map->event == root && !map->override_redirect;
}

// Waits until a top-level window is mapped; false when the program ended or time ran out first.
bool waitForMap(xcb_connection_t *connection, xcb_window_t root, pid_t child)
{
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    const auto deadline = Clock::now() + GiveUpAfter;
    while (Clock::now() < deadline) {
        while (Event event{xcb_poll_for_event(connection)}) {
            if (isTopLevelMap(event.get(), root))
                return true;
        }
        if (xcb_connection_has_error(connection) || waitpid(child, nullptr, WNOHANG) == child)
            return false;
        poll(&watched, 1, 50);
    }
    return false;
}

pid_t launch(char **argv)
{
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the selection is in force before the program starts.
    if (Error error{xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))}) {
        std::fprintf(stderr, "mapwatch: cannot watch the root window\n");
        return 2;
    }

    const auto start = Clock::now();
    const pid_t child = launch(argv + 2);
    const bool mapped = waitForMap(connection, root, child);
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start);

    if (mapped) {
        std::printf("%.1f\n", elapsed.count());
        usleep(static_cast<useconds_t>(settleMs) * 1000);
    } else {
        std::fprintf(stderr, "mapwatch: %s showed no window\n", argv[2]);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    return mapped ? 0 : 1;
}
