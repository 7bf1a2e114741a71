#pragma once
// The seam through which every alert, panel and sheet reaches the user.
// Tests install a presenter that answers from a script and records what it was shown.

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

enum class AlertStyle { Stop, Caution, Note, Informational };

struct AlertRequest {
    AlertStyle style = AlertStyle::Caution;
    QString headline;
    QString message;
    // Button texts from the default (right-most, item 1) on: default, cancel, other.
    // An empty text stands for an absent button (a three-button alert without a
    // cancel button); no texts at all mean the platform's single default button.
    QStringList buttons;
    // A sheet on this window (window-modal, returns at once) when set.
    QWidget* sheetWindow = nullptr;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert and returns the item hit: 1 default, 2 cancel, 3 other.
    // A sheet returns 1 at once.
    virtual int present(const AlertRequest& request) = 0;

    static AlertPresenter& current();
    // Replaces the presenter; returns the one it replaced.
    static std::unique_ptr<AlertPresenter> install(std::unique_ptr<AlertPresenter> presenter);
};

// QMessageBox: application-modal alerts, window-modal sheets, texts always plain.
class MessageBoxAlertPresenter : public AlertPresenter {
public:
    int present(const AlertRequest& request) override;
};
