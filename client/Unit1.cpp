/*
 * Defines the client-wide state, the form pointers and the main window that shows the account's
 * records. The constructor builds the banner, record grid, button bar, status panels and menu. It
 * then sets CurPath from the executable's folder, reads the account from the settings file and
 * sets up the grid. A one-second timer fires once after the event loop runs: it asks for a missing
 * account and loads the list. Refresh and delete both post the stored user name and password, and
 * a delete reloads the list once the server has answered.
 */
#include "client/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "client/ABOUT.h"
#include "client/AnalyzeVideo.h"
#include "client/DeleteQuestion.h"
#include "client/Dialogs.h"
#include "client/FormLayout.h"
#include "client/Pictures.h"
#include "client/RecordGrid.h"
#include "client/RecordLines.h"
#include "client/ServerReplies.h"
#include "client/StringGrid.h"
#include "client/Unit2.h"
#include "client/Unit3.h"
#include "client/Unit7.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ReplaceFile.h"

// The executable's folder, set in the constructor before the settings are read; the settings file
// and the local help file are located in it.
UnicodeString CurPath;
UnicodeString Source;
UnicodeString UserName;
UnicodeString Password;
UnicodeString Table;
UnicodeString CurEditForm;
const UnicodeString Program_URL = "https://www.tarvello.example/product.php?id=73";
// The base of the server scripts: list.php and delete.php are appended to it. Unlike the other
// addresses, it is not const.
UnicodeString Work_URL = "https://catalogue.tarvello.example/desk/v3/";
const UnicodeString ApplicationName = "Tarvello Desk";
const UnicodeString Version = "3.0";
bool VIDEO_OK = false;
AnalyzeVideo* Analyzer = nullptr;
TVideoInfo VideoInfo;
int32_t VIEW_ID = -1;

const UnicodeString Site_Caption = "www.tarvello.example";
const UnicodeString Help_URL = "http://www.tarvello.example/products/tarvello_desk/help/";
const UnicodeString BugReport_URL = "https://www.tarvello.example/bug_report.php?prog_id=79&version=3.0";
const UnicodeString Review_URL = "https://www.tarvello.example/product.php?id=79&tab=comments";
const UnicodeString Contact_URL = "https://www.tarvello.example/contacts.php";
const UnicodeString Mail_URL = "mailto:support@tarvello.example";
const UnicodeString Skype_URL = "Skype:tarvello.support?chat";
const UnicodeString Video_URL = "https://video.tarvello.example/watch?v=tarvello-desk-3";
const UnicodeString SignUp_URL = "http://signup.tarvello.example/";

// Null until assigned; the handlers below dereference Form2, Form3, Form7 and AboutBox, so those
// must be set before the window takes clicks.
TForm1* Form1 = nullptr;
TForm8* Form8 = nullptr;
TForm2* Form2 = nullptr;
TAboutBox* AboutBox = nullptr;
TForm7* Form7 = nullptr;
TForm3* Form3 = nullptr;
TForm5* Form5 = nullptr;

// Returns Form1 as a plain widget; it is null until Form1 is assigned.
QWidget* MainWindow()
{
    return Form1;
}

namespace {

const UnicodeString SettingsSection = "Account";

// Built on each call from CurPath, so it is right only once CurPath has been set.
UnicodeString settingsPath()
{
    return CurPath + PathDelim + "TarvelloDesk.ini";
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Tarvello Desk");
    setFont(QFont("Tahoma", 8));
    resize(1071, 696);
    setMinimumSize(700, 500);
    setMaximumSize(2000, 1080);
    // Centred after resize, so the centring uses the window's starting size.
    CentreOnScreen(*this);

    auto* central = new QWidget(this);
    QVBoxLayout* column = NewTightColumn(central);

    Image1 = new QLabel(central);
    // The banner is drawn at the maximum window width; the Ignored policy lets the window shrink
    // below it, and the left-top alignment clips its right side.
    Image1->setPixmap(QPixmap::fromImage(DrawBanner(2000, 206)));
    Image1->setFixedHeight(206);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setContentsMargins(3, 3, 3, 3);
    column->addWidget(Image1);

    GroupBox1 = new QGroupBox("Список записей", central);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    StringGrid1 = new TStringGrid(9, 5, GroupBox1);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setShowGrid(true);
    StringGrid1->OnClick = [this] { StringGrid1Click(); };
    // A double click opens the row the same way as the Редактировать button.
    StringGrid1->OnDblClick = [this] { BitBtn3Click(); };
    groupLayout->addWidget(StringGrid1);
    column->addWidget(GroupBox1, 1);

    Panel1 = new QWidget(central);
    QHBoxLayout* bar = NewButtonBar(Panel1);
    BitBtn1 = AddButton(bar, "Обновить записи", 130);
    BitBtn5 = AddButton(bar, "Поиск видео", 130);
    bar->addStretch(1);
    BitBtn2 = AddButton(bar, "Добавить видео", 130);
    BitBtn3 = AddButton(bar, "Редактировать", 130);
    BitBtn4 = AddButton(bar, "Удалить", 130);
    bar->addSpacing(100);
    BitBtn6 = AddButton(bar, "Выход", 130);
    column->addWidget(Panel1);
    setCentralWidget(central);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });

    // Six widths, one for each of the six StatusPanels.
    constexpr int panelWidths[6] = {150, 200, 150, 150, 300, 50};
    AddStatusPanels(statusBar(), StatusPanels, panelWidths);

    buildMenu();

    // The client formats and parses every number with "." whatever the locale: UnicodeString's FloatToStr,
    // Format and ToDouble never use the locale's separator, so there is no setting to make here.
    CurPath = ExtractFileDir(ExecutablePath());
    ReadINIExecute();
    Analyzer = new AnalyzeVideo(true, nullptr);
    SetupRecordGrid(*StringGrid1);

    // Defers the account question and the first load until the event loop runs.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TForm1::buildMenu()
{
    auto item = [this](QMenu* menu, const char* caption, void (TForm1::*handler)(), QKeySequence shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };

    QMenu* file = menuBar()->addMenu("Файл");
    item(file, "Выход", &TForm1::N5Click);

    QMenu* search = menuBar()->addMenu("Поиск");
    item(search, "По всей базе", &TForm1::BitBtn5Click, QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu* table = menuBar()->addMenu("Таблица");
    item(table, "Добавить видео", &TForm1::BitBtn2Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    item(table, "Редактировать запись", &TForm1::BitBtn3Click, QKeySequence(Qt::CTRL | Qt::Key_E));
    item(table, "Удалить запись", &TForm1::BitBtn4Click, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    table->addSeparator();
    item(table, "Обновить записи", &TForm1::BitBtn1Click, QKeySequence(Qt::CTRL | Qt::Key_R));

    QMenu* settings = menuBar()->addMenu("Настройки");
    item(settings, "Настройки подключения", &TForm1::N20Click, QKeySequence(Qt::CTRL | Qt::Key_O));

    QMenu* help = menuBar()->addMenu("Помощь");
    item(help, "Справка", &TForm1::N7Click, QKeySequence(Qt::Key_F1));
    help->addSeparator();
    item(help, "Сетевая справка (обновляется)", &TForm1::N9Click, QKeySequence(Qt::SHIFT | Qt::Key_F1));
    help->addSeparator();
    item(help, "О программе", &TForm1::N11Click, QKeySequence(Qt::CTRL | Qt::Key_F1));
    help->addSeparator();
    item(help, "Видео работы с программой", &TForm1::N26Click);
    help->addSeparator();
    item(help, "Сообщить об ошибке в программе", &TForm1::N13Click);
    item(help, "Оставить отзыв о программе", &TForm1::N14Click);
    help->addSeparator();
    item(help, "Написать автору программы", &TForm1::N16Click);
    item(help, "Отправить сообщение через сайт", &TForm1::N17Click);
    help->addSeparator();
    item(help, "Заказать разработку ПО через Skype", &TForm1::Skype1Click);
}

void TForm1::Timer1Timer()
{
    // Stopped first so it fires only once: if the question below is modal, its nested event loop
    // could otherwise deliver another tick and re-enter.
    Timer1->stop();
    AskForMissingAccount();
    // No request is made while both the user name and the password are empty.
    if (!UserName.IsEmpty() || !Password.IsEmpty())
        BitBtn1Click();
}

void TForm1::BitBtn1Click()
{
    RefreshList();
}

bool TForm1::RefreshList()
{
    MultipartBody body;
    body.AddFormField("user", UserName);
    body.AddFormField("password", Password);
    UnicodeString reply;
    // A failed post skips the grid; the reply is moved into ShowRecordReply, and the status panels
    // are updated only when both steps succeed.
    if (!PostForReply(IdHTTP1, Work_URL + "list.php", body, reply) || !ShowRecordReply(*StringGrid1, std::move(reply)))
        return false;
    ShowStatExecute();
    return true;
}

void TForm1::BitBtn2Click()
{
    ShowWindow(*Form3);
}

void TForm1::BitBtn3Click()
{
    OpenCurrentRecord(*StringGrid1, "My");
}

void TForm1::BitBtn4Click()
{
    // Column 1 of the selected row holds the id; an empty cell makes DeleteRecord return NoReply.
    DeleteRecord(StringGrid1->Cells(1, StringGrid1->Row()), *StringGrid1);
}

DeleteOutcome TForm1::DeleteRecord(const UnicodeString& id, TStringGrid& list)
{
    // The open-question check comes first, so a second delete brings the open question forward
    // instead of opening another.
    if (RaiseOpenQuestion() || id.IsEmpty())
        return DeleteOutcome::NoReply;
    switch (AskToDeleteRecord(id, list)) {
    case DeleteAnswer::Yes:
        break;
    case DeleteAnswer::No:
        return DeleteOutcome::NoReply;
    case DeleteAnswer::Withdrawn:
        return DeleteOutcome::Withdrawn;
    }
    try {
        MultipartBody body;
        body.AddFormField("user", UserName);
        body.AddFormField("password", Password);
        body.AddFormField("id", id);
        const UnicodeString reply = IdHTTP1.Post(Work_URL + "delete.php", body);
        // Only this exact reply gets its own message; any other text goes to ShowAccountRefusal.
        if (reply == UnicodeString("Record not found"))
            ShowMessage("Запись не найдена!");
        else
            ShowAccountRefusal(reply);
    } catch (const std::exception&) {
        ShowMessage(ServerUnavailableMessage);
        return DeleteOutcome::NoReply;
    }
    // Reached after any reply, a missing record included, so the grid shows the server's list
    // again.
    return RefreshList() ? DeleteOutcome::ListReloaded : DeleteOutcome::ListNotReloaded;
}

void TForm1::BitBtn5Click()
{
    ShowWindow(*Form7);
}

void TForm1::BitBtn6Click()
{
    QApplication::quit();
}

void TForm1::N5Click()
{
    QApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; quit then ends the loop even while other windows stay open.
    QMainWindow::closeEvent(event);
    QApplication::quit();
}

void TForm1::StringGrid1Click()
{
    ShowStatExecute();
}

void TForm1::ShowStatExecute()
{
    ShowRecordPosition(*StringGrid1, *StatusPanels[0], *StatusPanels[1]);
}

void TForm1::N20Click()
{
    ShowModal(*Form2);
}
void TForm1::N11Click()
{
    ShowModal(*AboutBox);
}
void TForm1::N7Click()
{
    // The local help file sits beside the executable, in CurPath.
    OpenUrl(CurPath + PathDelim + "TarvelloDesk.chm");
}
void TForm1::N9Click()
{
    OpenUrl(Help_URL);
}
void TForm1::N26Click()
{
    OpenUrl(Video_URL);
}
void TForm1::N13Click()
{
    OpenUrl(BugReport_URL);
}
void TForm1::N14Click()
{
    OpenUrl(Review_URL);
}
void TForm1::N16Click()
{
    OpenUrl(Mail_URL);
}
void TForm1::N17Click()
{
    OpenUrl(Contact_URL);
}
void TForm1::Skype1Click()
{
    OpenUrl(Skype_URL);
}

void TForm1::ReadINIExecute()
{
    // Copies of the account that saves killed on the way left beside the file hold the password too.
    RemoveLeftoverCopies(settingsPath().ToPathBytes());
    if (!FileExists(settingsPath()))
        return;
    const TIniFile ini(settingsPath());
    // Missing keys read as empty strings.
    UserName = ini.ReadString(SettingsSection, "UserName", "");
    Password = ini.ReadString(SettingsSection, "Password", "");
}

void TForm1::WriteINIExecute()
{
    // Written from the current globals, so a caller sets UserName and Password first.
    TIniFile ini(settingsPath());
    ini.WriteString(SettingsSection, "UserName", UserName);
    ini.WriteString(SettingsSection, "Password", Password);
    ini.UpdateFile();
}
