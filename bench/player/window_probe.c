// Starts a program and watches the X screen from outside: the time from exec to
// its first viewable top-level window whose title contains TITLE, and to the first
// moment that window is painted: it shows at least N distinct colours, or with
// "#RRGGBB" a pixel near that colour (a video's first frame). Prints
// "pid visible_ms painted_ms" (-1 when not seen before the deadline) and
// leaves the program running.
// Usage: window_probe TITLE MIN_COLOURS|#RRGGBB DEADLINE_MS program [args...]
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

// A splash screen carries the program's name too but is not its window.
static int is_splash(Display* d, Window w) {
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom splash = XInternAtom(d, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    Atom actual;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = NULL;
    int found = 0;
    if (XGetWindowProperty(d, w, type, 0, 16, False, XA_ATOM, &actual, &format, &n, &after, &data) == Success &&
        data) {
        for (unsigned long i = 0; i < n && !found; i++) found = ((Atom*)data)[i] == splash;
        XFree(data);
    }
    return found;
}

static Window find_viewable(Display* d, Window w, const char* title, int depth) {
    char* name = NULL;
    if (XFetchName(d, w, &name) && name) {
        const int match = strstr(name, title) != NULL && !is_splash(d, w);
        XFree(name);
        if (match) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
        }
    }
    if (depth > 3) return 0;
    Window root, parent, *kids = NULL;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; i++) found = find_viewable(d, kids[i], title, depth + 1);
    if (kids) XFree(kids);
    return found;
}

// Distinct colours on a sparse grid of the window (enough to tell a blank or
// single-colour window from a drawn one).
static int near(unsigned long p, unsigned long want) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (int)((p >> shift) & 0xff), b = (int)((want >> shift) & 0xff);
        if (a - b > 40 || b - a > 40) return 0;
    }
    return 1;
}

// With want >= 0: 64 when a pixel near that colour shows, else 0.
static int colours(Display* d, Window w, long want) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width < 2 || a.height < 2) return 0;
    XImage* img = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long seen[64];
    int count = 0;
    for (int y = 0; y < a.height && count < 64; y += 3) {
        for (int x = 0; x < a.width && count < 64; x += 3) {
            const unsigned long p = XGetPixel(img, x, y) & 0xffffff;
            if (want >= 0) {
                if (near(p, (unsigned long)want)) count = 64;
                continue;
            }
            int known = 0;
            for (int i = 0; i < count && !known; i++) known = seen[i] == p;
            if (!known) seen[count++] = p;
        }
    }
    XDestroyImage(img);
    return count;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s TITLE MIN_COLOURS DEADLINE_MS program [args...]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const long want = argv[2][0] == '#' ? strtol(argv[2] + 1, NULL, 16) : -1;
    const int minColours = want >= 0 ? 64 : atoi(argv[2]);
    const double deadline = atof(argv[3]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "window_probe: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const double t0 = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        // The caller reads our output to its end: the program must not hold it open.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    double visible = -1, painted = -1;
    Window w = 0;
    while (now_ms() - t0 < deadline && painted < 0) {
        if (!w) {
            w = find_viewable(d, DefaultRootWindow(d), title, 0);
            if (w) visible = now_ms() - t0;
        }
        if (w && colours(d, w, want) >= minColours) painted = now_ms() - t0;
        usleep(4000);
    }
    printf("%d %.0f %.0f\n", (int)pid, visible, painted);
    XCloseDisplay(d);
    return 0;
}
