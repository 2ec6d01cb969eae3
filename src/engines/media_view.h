#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "media/media_kinds.h"
#include "media/playback.h"
#include "engines/clip_properties.h"
#include "engines/player_error_log.h"
#include "engines/windows_media_engine.h"

class QMimeData;

namespace myravia {

class BufferingAnimation;
class MediaEngine;
class EngineWidget;
class MainFrameLink;
class PlayerPaneLink;
class SettingsStore;
class StatisticsFrame;
class PropertiesFrame;
struct StatisticsReading;

// The picture area of the player pane: owns one engine of each kind, makes
// the one for the current address current, and forwards every engine
// operation to it (with a fixed answer while none is ready).
class MediaView : public QWidget {
    Q_OBJECT
public:
    // Asks the yes/no question of the errors prompt; true for Yes.
    using Prompt = std::function<bool(const QString& text)>;
    // Shows the player-errors log.
    using LogViewer = std::function<void(const std::string& path)>;

    MediaView(PlayerPaneLink* pane, MainFrameLink* frame, const SettingsStore* settings,
              WindowsMediaEngine::ControlFactory controlFactory, QWidget* parent = nullptr);
    ~MediaView() override;

    bool OpenAndPlay(const std::string& address);
    // Puts an engine in place of the view's own for a kind, before the
    // kind's window exists (false once it does).
    bool SetEngine(EngineKind kind, std::unique_ptr<MediaEngine> engine);

    // Forwarded engine operations.
    bool HitTest(int x, int y);
    void OnClick(unsigned flags, int x, int y);
    void TogglePreview();
    int SaveAs();
    std::string GetDescription();
    std::string GetRating();
    std::string GetLocation();
    std::string GetLogoIcon();
    void OnMediaEnd();
    void Close();
    void Reposition();
    PlayState GetPlayState();
    int GetBufferingPercent();
    std::string GetCopyright();
    std::string GetAuthor();
    std::string GetTitle();
    std::string GetAlbum();
    double GetDuration();
    double GetPosition();
    int GetBandwidth();
    void FastForward();
    void FastReverse();
    void Pause();
    void Stop();
    void Play(bool fromStart);
    std::string GetProtocol();
    int GetConnectionSpeed();
    int GetAverageBandwidth();
    std::string GetErrorCorrection();
    void SetVolume(int level);
    int GetVolume();
    void VolumeDown();
    void VolumeUp();
    int GetImageWidth();
    int GetImageHeight();
    std::string GetShowTitle();
    std::string GetMoreInfoUrl();
    bool GetCreationDate(std::tm& date);
    int GetCodecs(std::map<std::string, std::string>& codecs);
    int GetLatePackets();
    int GetLostPackets();
    int GetRecoveredPackets();
    int GetReceivedPackets();
    int GetTotalPackets();
    int GetReceptionQuality();
    void Seek(double seconds);
    void SetMute(bool on);
    bool IsMuted();
    bool CanSeek();
    bool HasPicture();
    void OnBufferingEnd();
    void OnBufferingStart();
    void OnPositionTick();
    void OnBufferingTick();

    EngineKind GetEngineKind() const { return kind_; }
    void SetFit(int fit) { fit_ = fit; }
    int GetSoundCard() const { return soundCard_; }
    // A size notification without a resize: the engine is fitted to the
    // view (native size centred once per clip, else stretched). The view's
    // own size counts, not the picture size the pane asked the frame for:
    // the frame does not shrink below its natural size, so a small picture
    // leaves the view larger than the picture.
    void NotifySize();
    // Makes the view a child of another window (thumbnail player and back).
    void Reparent(QWidget* newParent);

    // A drop on the view: the address read from the data goes to the pane.
    // The answer is the drop effect; a link (Control with Shift) is refused.
    Qt::DropAction Drop(const QMimeData* mime, Qt::KeyboardModifiers modifiers, Qt::DropActions allowed);

    // The statistics window: made on first use, shown on its first page.
    void ShowStatistics();
    StatisticsFrame* StatisticsWindow() const { return statistics_; }
    // Everything the statistics pages show, from the current engine.
    StatisticsReading ReadStatistics();

    // The properties window: made on first use, shown on its first page.
    void ShowProperties();
    PropertiesFrame* PropertiesWindow() const { return properties_; }
    ClipProperties::Reading ReadProperties();

    void DeleteLog();
    void ShowErrors();
    std::string ErrorLogPath() const { return errorLog_.Path(); }

    void SetPrompt(Prompt prompt) { prompt_ = std::move(prompt); }
    void SetLogViewer(LogViewer viewer) { logViewer_ = std::move(viewer); }

    // The current engine (null before the first open) and its window.
    MediaEngine* CurrentEngine() const { return current_; }
    EngineWidget* CurrentEngineWidget() const;
    EngineWidget* WidgetOf(EngineKind kind) const;
    MediaEngine* Engine(EngineKind kind) const;
    BufferingAnimation* Animation() const { return animation_; }
    // Resource id of the bitmap the view shows behind its engine (0 none yet).
    int BackgroundBitmap() const { return bitmapId_; }
    const std::string& CurrentAddress() const { return address_; }

    static constexpr const char* kRealPage = "addsoft/real.html";
    static constexpr const char* kQuickTimePage = "addsoft/quicktime.html";

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MediaEngine* Ready() const;
    void HandleViewCommand(EngineCommand id);
    void LogEngineError(const std::string& address, const std::string& description);
    void SetViewBitmap(int resourceId);
    void FitEngine(int viewWidth, int viewHeight);
    int ResizeToOriginal() const;

    PlayerPaneLink* pane_;
    MainFrameLink* frame_;
    const SettingsStore* settings_;
    std::array<std::unique_ptr<MediaEngine>, 4> engines_;  // by EngineKind - 1
    std::array<EngineWidget*, 4> widgets_{};
    MediaEngine* current_ = nullptr;
    EngineKind kind_ = EngineKind::WindowsMedia;
    std::string address_;
    BufferingAnimation* animation_ = nullptr;
    int bitmapId_ = 0;
    QImage bitmap_;
    int fit_ = 0;
    int soundCard_ = 1;
    PlayerErrorLog errorLog_;
    Prompt prompt_;
    LogViewer logViewer_;
    StatisticsFrame* statistics_ = nullptr;
    PropertiesFrame* properties_ = nullptr;
};

}  // namespace myravia
