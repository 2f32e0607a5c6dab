#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The About box's texts in the window's language.
struct AboutBoxTexts {
    QString title = QStringLiteral("About");
    QString settings = QStringLiteral("Settings file:");
    QString help = QStringLiteral("Help");
    QString version = QStringLiteral("program ver  ");
    QString ok = QStringLiteral("OK");
};

// The About box: the program's picture, the publisher, the version, the
// settings file in use and the way into the user guide. A fresh one is made
// for each showing.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    static const QString GuideName; // the user guide's file name

    struct Files {
        QString guide; // helpFilePath() when empty
        QString settings; // none shown when empty
    };

    using Texts = AboutBoxTexts;

    explicit TAboutBox(QWidget* parent = nullptr, Files files = {}, Texts texts = {});

    QFrame* Panel1;
    QWidget* ProgramIcon;
    QLabel* Label1; // publisher and postal address
    QLabel* Label2; // contact e-mail
    QLabel* Comments; // version line
    QLabel* Label3; // the settings file in use
    QPushButton* BitBtn2; // OK
    QToolButton* SpeedButton1; // opens the user guide

    // The running program's user guide, in its data folder.
    static QString helpFilePath();
    const QString& guidePath() const { return FFiles.guide; }

public slots:
    void SpeedButton1Click();

private:
    void FormCreate();
    Files FFiles;
    Texts FTexts;
};

// Shows the About box modally; returns at once when one is shown already.
void ShowAboutBox(QWidget* parent = nullptr, TAboutBox::Files files = {}, TAboutBox::Texts texts = {});
