#include "window.h"

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <memory>
#include <optional>
#include <vector>

#include "canvas.h"
#include "dib_surface.h"
#include "feed_lines.h"
#include "flight.h"
#include "host_error.h"
#include "interruption.h"
#include "live_session.h"
#include "panel.h"
#include "panel_layout.h"
#include "panel_picture.h"
#include "window_controls.h"
#include "window_cursors.h"
#include "help_texts.h"
#include "wide_text.h"

namespace host {

namespace {

constexpr int kMargin = 8;
constexpr int kLineHeight = 16;
constexpr int kTextWidth = 500;
constexpr std::size_t kTextColumns = 60;  // characters of the font in kTextWidth
constexpr COLORREF kWindowColour = RGB(28, 30, 32);
constexpr COLORREF kTextColour = RGB(220, 220, 210);
constexpr COLORREF kChosenColour = RGB(255, 210, 90);
constexpr UINT_PTR kUpdateTimer = 1;
constexpr UINT_PTR kCloseTimer = 2;
constexpr DWORD kRepeatDelayMs = 500;
const wchar_t kClassName[] = L"PanelHostWindow";

struct HeldButton {
    Gauge* gauge;
    int x;
    int y;
    DWORD since;
    bool repeat;
};

// What the window shows, drawn once into memory and kept: the panel where
// it stands in the client area, and the lines of text beside it. A paint
// copies the part of it the system asks for.
class BackBuffer {
public:
    void create(int width, int height) {
        surface_.reset();
        surface_ = std::make_unique<DibSurface>(width, height, "panel window");
    }
    HDC dc() const { return surface_->dc(); }
    // Copies `area` of the panel picture, which stands at (left, top).
    void show(const Canvas& panel, const PanelRect& area, int left, int top) {
        GdiFlush();
        for (int y = area.y; y < area.y + area.height; ++y) {
            const Rgb* source = panel.row(y);
            std::uint32_t* target = surface_->row(top + y) + left;
            for (int x = area.x; x < area.x + area.width; ++x) target[x] = DibSurface::pixel(source[x]);
        }
    }

private:
    std::unique_ptr<DibSurface> surface_;
};

class PanelWindow {
public:
    PanelWindow(Flight& flight, const WindowOptions& options)
        : flight_(flight),
          layout_(flight.layout()),
          options_(options),
          controls_(flight.panel()),
          picture_(flight.layout()) {}

    void run();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    void create();
    void add_tooltips();
    void tick();
    void paint();
    // Brings the kept picture up to date and marks what changed to be
    // painted: the parts of the panel the gauges redrew, and the lines of
    // text that read otherwise.
    void show_panel_changes();
    void show_text_changes();
    void press(int client_x, int client_y);
    void hover(int client_x, int client_y);
    void set_cursor();
    // The status file's first lines: where the window and the panel stand
    // on the screen, and the help id under the mouse.
    std::string status_heading() const;
    void fail(const std::exception& error);
    std::optional<GaugePoint> gauge_point(int client_x, int client_y) const {
        return layout_.gauge_at(client_x - kMargin, client_y - kMargin);
    }
    std::vector<std::string> text_lines() const;

    Flight& flight_;
    PanelLayout& layout_;
    WindowOptions options_;
    WindowControls controls_;
    AreaCursors cursors_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT font_ = nullptr;
    PanelPicture picture_;
    BackBuffer buffer_;
    std::vector<std::string> shown_lines_;
    std::optional<HeldButton> held_;
    gauge::u32 help_id_ = 0;
    long updates_ = 0;  // the cycles run since the window opened
    std::string error_;
    std::vector<std::string> tooltip_texts_;
};

LRESULT CALLBACK PanelWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<PanelWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<PanelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

void PanelWindow::run() {
    flight_.set_zoom(options_.zoom);
    picture_.update();
    create();
    flight_.set_status_heading([this] { return status_heading(); });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    flight_.set_status_heading({});
    if (font_) DeleteObject(font_);
    if (!error_.empty()) throw HostError("panel window: " + error_);
}

void PanelWindow::create() {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);

    // A wide window: its title shows any name a script has.
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = nullptr;  // set at every WM_SETCURSOR
    window_class.hbrBackground = nullptr;
    window_class.lpszClassName = kClassName;
    RegisterClassW(&window_class);

    const Canvas& panel = picture_.canvas();
    const int text_lines = static_cast<int>(this->text_lines().size());
    RECT area{0, 0, kMargin + panel.width() + kMargin + kTextWidth,
              kMargin + std::max(panel.height(), text_lines * kLineHeight) + kMargin};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    AdjustWindowRect(&area, style, FALSE);
    // Without a display the window gets as far as WM_NCCREATE (which sets
    // window_) and is then destroyed: only the returned handle tells.
    if (!CreateWindowExW(0, kClassName, wide_text(options_.title).c_str(), style, 40, 40, area.right - area.left,
                         area.bottom - area.top, nullptr, nullptr, GetModuleHandleW(nullptr), this)) {
        window_ = nullptr;
        throw HostError("panel window: the window could not be created (no display?)");
    }

    font_ = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    RECT client;
    GetClientRect(window_, &client);
    buffer_.create(client.right, client.bottom);
    HBRUSH background = CreateSolidBrush(kWindowColour);
    FillRect(buffer_.dc(), &client, background);
    DeleteObject(background);
    SelectObject(buffer_.dc(), font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(ANSI_FIXED_FONT));
    SetBkMode(buffer_.dc(), TRANSPARENT);
    buffer_.show(panel, {0, 0, panel.width(), panel.height()}, kMargin, kMargin);
    show_text_changes();
    add_tooltips();
    // Half the period: the tick after a cycle's due time comes soon after it.
    SetTimer(window_, kUpdateTimer, std::max(1, 500 / std::max(1, flight_.rate_hz())), nullptr);
    if (options_.close_after_seconds > 0)
        SetTimer(window_, kCloseTimer, static_cast<UINT>(options_.close_after_seconds * 1000), nullptr);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    SetFocus(window_);
}

// One tooltip tool per mouse region that carries a help id, over the
// region's place on the panel.
void PanelWindow::add_tooltips() {
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (!tooltip_) return;
    struct Region {
        const LayoutSlot* slot;
        const MouseNode* node;
    };
    std::vector<Region> regions;
    std::vector<const MouseNode*> pending;
    for (const auto& slot : layout_.slots()) {
        MouseAreas* areas = slot.gauge->mouse_areas();
        if (!areas) continue;
        for (const auto& node : areas->regions()) pending.push_back(&node);
        while (!pending.empty()) {
            const MouseNode* node = pending.back();
            pending.pop_back();
            if (!node->is_area() && node->row->help_id != 0) regions.push_back({&slot, node});
            for (const auto& child : node->children) pending.push_back(&child);
        }
    }
    tooltip_texts_.reserve(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& [slot, node] = regions[i];
        const PanelRect place = layout_.drawn_rect(*slot);
        const double scale = slot->scale * layout_.zoom();
        tooltip_texts_.push_back(help_text(node->row->help_id));
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = i + 1;
        tool.rect.left = kMargin + place.x + static_cast<int>(node->box.x * scale);
        tool.rect.top = kMargin + place.y + static_cast<int>(node->box.y * scale);
        tool.rect.right = tool.rect.left + static_cast<int>(node->box.width * scale);
        tool.rect.bottom = tool.rect.top + static_cast<int>(node->box.height * scale);
        tool.lpszText = tooltip_texts_.back().data();
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

LRESULT PanelWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        switch (message) {
            case WM_TIMER:
                if (wparam == kUpdateTimer) tick();
                if (wparam == kCloseTimer) DestroyWindow(window_);
                return 0;
            case WM_PAINT:
                paint();
                return 0;
            case WM_ERASEBKGND:
                return 1;
            case WM_LBUTTONDOWN:
                press(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
                return 0;
            case WM_LBUTTONUP:
                held_.reset();
                ReleaseCapture();
                return 0;
            case WM_MOUSEMOVE:
                hover(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
                return 0;
            case WM_SETCURSOR:
                if (LOWORD(lparam) == HTCLIENT) {
                    set_cursor();
                    return TRUE;
                }
                break;
            case WM_KEYDOWN:
                if (wparam == VK_ESCAPE) {
                    DestroyWindow(window_);
                } else if (controls_.key(static_cast<unsigned>(wparam))) {
                    show_text_changes();
                }
                return 0;
            case WM_DESTROY:
                KillTimer(window_, kUpdateTimer);
                KillTimer(window_, kCloseTimer);
                PostQuitMessage(0);
                return 0;
            default:
                break;
        }
    } catch (const std::exception& error) {
        fail(error);
        return 0;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

void PanelWindow::fail(const std::exception& error) {
    if (error_.empty()) error_ = error.what();
    DestroyWindow(window_);
}

// The timer fires about every period; the flight runs the cycles due by the
// clock, so that the window keeps its rate on a busy machine too, where the
// timer comes late or not at all (a Windows timer drops the ticks it missed).
void PanelWindow::tick() {
    if (interrupted()) {
        // Ctrl+C on the console: closed as by Esc; the caller ends the run.
        DestroyWindow(window_);
        return;
    }
    // A held button's click before each cycle: the command speed it sets is
    // then among the feed's values that the cycle's update shows.
    const int ran = flight_.advance([this] {
        if (held_ && held_->repeat && GetTickCount() - held_->since >= kRepeatDelayMs)
            held_->gauge->click(held_->x, held_->y);
    });
    if (ran == 0) return;
    updates_ += ran;
    show_panel_changes();
    show_text_changes();
}

void PanelWindow::show_panel_changes() {
    for (const PanelRect& area : picture_.update()) {
        buffer_.show(picture_.canvas(), area, kMargin, kMargin);
        RECT changed{kMargin + area.x, kMargin + area.y, kMargin + area.x + area.width,
                     kMargin + area.y + area.height};
        InvalidateRect(window_, &changed, FALSE);
    }
}

void PanelWindow::show_text_changes() {
    const std::vector<std::string> lines = text_lines();
    RECT client;
    GetClientRect(window_, &client);
    const int text_x = kMargin + picture_.canvas().width() + kMargin;
    HBRUSH background = nullptr;
    for (std::size_t i = 0; i < std::max(lines.size(), shown_lines_.size()); ++i) {
        const std::string line = i < lines.size() ? lines[i] : std::string();
        if (i < shown_lines_.size() && shown_lines_[i] == line) continue;
        const int y = kMargin + static_cast<int>(i) * kLineHeight;
        RECT row{text_x, y, client.right, y + kLineHeight};
        if (!background) background = CreateSolidBrush(kWindowColour);
        FillRect(buffer_.dc(), &row, background);
        SetTextColor(buffer_.dc(), line.rfind(">", 0) == 0 ? kChosenColour : kTextColour);
        TextOutA(buffer_.dc(), text_x, y, line.c_str(), static_cast<int>(line.size()));
        InvalidateRect(window_, &row, FALSE);
    }
    if (background) DeleteObject(background);
    shown_lines_ = lines;
}

void PanelWindow::press(int client_x, int client_y) {
    auto point = gauge_point(client_x, client_y);
    if (!point) return;
    const MouseNode* area = point->gauge->click(point->x, point->y);
    if (!area) return;
    held_ = HeldButton{point->gauge, point->x, point->y, GetTickCount(), (area->row->flags & gauge::kMouseRepeatWhileHeld) != 0};
    SetCapture(window_);
}

void PanelWindow::hover(int client_x, int client_y) {
    auto point = gauge_point(client_x, client_y);
    gauge::u32 help_id = 0;
    if (point && point->gauge->mouse_areas()) help_id = point->gauge->mouse_areas()->help_id_at(point->x, point->y);
    if (help_id != help_id_) {
        help_id_ = help_id;
        show_text_changes();
    }
}

void PanelWindow::set_cursor() {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    int number = -1;
    if (auto point = gauge_point(at.x, at.y); point && point->gauge->mouse_areas())
        number = point->gauge->mouse_areas()->cursor_at(point->x, point->y);
    SetCursor(cursors_.for_number(number));
}

std::vector<std::string> PanelWindow::text_lines() const {
    std::vector<std::string> lines = controls_.lines();
    lines.push_back(help_id_ ? "Help: " + help_text(help_id_) : "Help: -");
    lines.push_back("Updates: " + std::to_string(updates_) + " at " + std::to_string(flight_.rate_hz()) + " Hz");
    if (LiveSession* live = flight_.live()) {
        // As many lines whatever the feed tells (feed_lines.h).
        lines.push_back("");
        lines.push_back("From FlightGear (the keys set only what it does not feed)");
        for (auto& line : feed_lines(live->state(), live->messages(), kTextColumns))
            lines.push_back(line);
    }
    lines.push_back("");
    for (const auto& help : WindowControls::key_help()) lines.push_back(help);
    return lines;
}

void PanelWindow::paint() {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window_, &ps);
    const RECT& area = ps.rcPaint;
    BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer_.dc(), area.left,
           area.top, SRCCOPY);
    EndPaint(window_, &ps);
}

// The flight writes the file after each advance (status_file.h); a failed
// write ends the window with an error naming the file.
std::string PanelWindow::status_heading() const {
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    std::string text = "client " + std::to_string(origin.x) + " " + std::to_string(origin.y) + "\n";
    text += "panel " + std::to_string(kMargin) + " " + std::to_string(kMargin) + "\n";
    text += "help " + std::to_string(help_id_) + "\n";
    return text;
}

}  // namespace

void run_panel_window(Flight& flight, const WindowOptions& options) {
    PanelWindow window(flight, options);
    window.run();
}

}  // namespace host
