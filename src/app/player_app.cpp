#include "player_app.h"

#include "options/association_service.h"
#include "background_check.h"
#include "check_environment.h"
#include "base/download_cache.h"
#include "headless_window.h"
#include "modal_unwinder.h"
#include "ui/main_window_link.h"
#include "options/options_services.h"
#include "options/prompt_dialog.h"
#include "base/app_paths.h"
#include "platform/connection_state.h"
#include "single_instance.h"
#include "termination_signals.h"
#include "upgrade/upgrade_query.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#ifndef MYRAVIA_VERSION
#define MYRAVIA_VERSION "1.00"
#endif

namespace myravia {

PlayerApp::PlayerApp(CommandLine commandLine, Options options)
    : commandLine_(std::move(commandLine)), options_(std::move(options)),
      associations_(std::make_unique<NoAssociations>()) {}

PlayerApp::~PlayerApp() {
    if (!shutDown_) shutDown();
}

void PlayerApp::setAssociations(std::unique_ptr<AssociationService> associations) {
    associations_ = std::move(associations);
}

bool PlayerApp::ask(const std::string& text) {
    if (options_.askYesNo) return options_.askYesNo(text);
    if (!options_.askQuestions) return true;
    return QMessageBox::information(nullptr, QStringLiteral("Myravia"), QString::fromStdString(text),
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool PlayerApp::isConnected() { return shared_->isConnected() && ConnectionState::isConnected(); }

bool PlayerApp::startUp() {
    // Name the settings tree before anything reads it.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kCompany));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));
    const SettingsStore& settings = options_.settings;

    // From here on a signal ends the process through the normal close, whatever
    // question or dialog is open.
    signals_ = std::make_unique<TerminationSignals>();
    connect(signals_.get(), &TerminationSignals::terminationRequested, this, [this](int) { requestEnd(); });

    if (!commandLine_.empty() && commandLine_.uninstallRequested()) {
        associations_->undoAllRegistrations();
        endReason_ = "uninstall";
        return false;
    }

    // On line? Dialling does not exist here, so only the second question applies.
    if (!ConnectionState::isConnected()) {
        shared_->clearConnected();
        if (!ask(kNotConnectedQuestion) || ending_) {
            endReason_ = ending_ ? "signal" : "not connected";
            return false;
        }
    }

    ownVersion_ = MYRAVIA_VERSION;
    if (options_.askQuestions || options_.showError) {
        QPointer<PlayerApp> self(this);
        std::shared_ptr<SharedState> shared = shared_;
        std::function<void(const std::string&)> show = options_.showError;
        if (!show) {
            show = [](const std::string& error) {
                QMessageBox::warning(nullptr, QStringLiteral("Error"), QString::fromStdString(error));
            };
        }
        UpgradeQuery::setErrorReporter([self, shared, show](const std::string& error) {
            if (shared->isExiting()) return;
            QObject* target = self.data();
            if (!target) return;
            // The options sheet's upgrade buttons query on the window's own
            // thread, where a queued call would wait on itself.
            if (target->thread() == QThread::currentThread()) {
                show(error);
                return;
            }
            QMetaObject::invokeMethod(
                target,
                [self, shared, show, error] {
                    if (self && !shared->isExiting()) show(error);
                },
                Qt::QueuedConnection);
        });
    }
    if (options_.askQuestions && !UpgradeQuery::serverFromSettings(settings).empty()) {
        // Said before the instance channel opens, so whoever sees the channel can tell.
        qInfo().noquote() << "mvplayer: upgrade check started";
        auto env = std::make_shared<CheckEnvironment>(this, settings, [this] { return mainWindow_.get(); });
        BackgroundCheck(shared_, env, ownVersion_).start();
    }

    const bool mayAsk = settings.readInt("Options", "ShowDefaultDialog", 1) != 0 && options_.askQuestions;
    // The desktop entry is written (when it changed) beside the window's
    // making, unless the question below may need it first.
    std::function<void()> registration = mayAsk ? nullptr : associations_->registrationJob();
    if (registration) registration_ = std::thread(std::move(registration));
    else
        associations_->registerHandler();
    if (mayAsk && !associations_->isDefaultPlayer()) {
        PromptDialog prompt(PromptDialog::Kind::DefaultPlayer, settings);
        // "More ..." opens the options sheet before the cache and the window exist.
        OptionsServices services;
        services.settings = &settings;
        services.associations = associations_.get();
        services.cacheFolder = options_.cacheFolder.empty() ? AppPaths::cacheDir() : options_.cacheFolder;
        services.ownVersion = MYRAVIA_VERSION;
        prompt.setOptionsServices(&services);
        if (prompt.run() == PromptDialog::Result::Yes && !ending_) associations_->makeDefaultPlayer();
    }
    settings.writeBackStartupDefaults();
    if (ending_) {
        endReason_ = "signal";
        return false;
    }

    instance_ = std::make_unique<SingleInstance>(options_.instanceServerName);
    anotherPlayerRunning_ = instance_->isRunning();
    if (settings.readInt("Options", "OpenNewWindow", 0) != 1 && anotherPlayerRunning_) {
        std::string error;
        if (!instance_->handOver(commandLine_.handOverPayload(), &error)) {
            qWarning().noquote() << "mvplayer:" << QString::fromStdString(error);
            if (options_.askQuestions)
                QMessageBox::warning(nullptr, QStringLiteral("Myravia"), QString::fromStdString(error));
        }
        endReason_ = "handed over";
        return false;
    }

    cache_ = std::make_unique<DownloadCache>(
        options_.cacheFolder.empty() ? AppPaths::cacheDir() : options_.cacheFolder, shared_->lock());
    cache_->LoadCacheIndex();
    cacheLoaded_ = true;

    if (factory_) mainWindow_ = factory_(*this, commandLine_);
    if (!mainWindow_) {
        auto host = std::make_unique<HeadlessWindow>();
        if (!commandLine_.empty() && !commandLine_.playTarget().empty())
            host->OpenFromCommandLine(commandLine_.playTarget());
        mainWindow_ = std::move(host);
    }

    // A player opened beside a running one does not take its hand-overs.
    if (instance_->listen()) {
        connect(instance_.get(), &SingleInstance::pathReceived, this, &PlayerApp::receive);
    }
    // Said once the window is up, for whoever waits on the player.
    qInfo().noquote() << "mvplayer: ready";
    // A signal that came while the window was being made.
    if (ending_) mainWindow_->PostClose();
    return true;
}

void PlayerApp::requestEnd() {
    if (!unwinder_) unwinder_ = std::make_unique<ModalUnwinder>();
    if (ending_) {
        unwinder_->sweep();
        return;
    }
    ending_ = true;
    qInfo().noquote() << "mvplayer: ending on a signal";
    // Every open loop is cancelled first; the window closes from the outer loop.
    unwinder_->start([this] {
        if (mainWindow_) mainWindow_->PostClose();
    });
}

void PlayerApp::receive(const QString& pathOrAddress) {
    qInfo().noquote() << "mvplayer: received" << pathOrAddress;
    if (!mainWindow_) return;
    mainWindow_->BringToFront();
    if (!pathOrAddress.isEmpty()) mainWindow_->OpenFromCommandLine(pathOrAddress.toStdString());
}

void PlayerApp::shutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (registration_.joinable()) registration_.join();
    shared_->setExiting();
    UpgradeQuery::setErrorReporter(nullptr);
    // After a signal, a box the saves open (a store that cannot be written) is
    // cancelled too.
    mainWindow_.reset();
    instance_.reset();
    // Only a process that loaded the index writes it back; a short-lived
    // second start must not replace the stored index with an empty one.
    if (cache_ && cacheLoaded_) cache_->SaveCacheIndex();
}

int PlayerApp::exec() {
    int code = 0;
    if (startUp()) code = QApplication::exec();
    shutDown();
    return code;
}

}  // namespace myravia
