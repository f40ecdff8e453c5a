/*
 * The add-video window. Choosing a file starts an AnalyzeVideo run, which reports back through the
 * AnalysisReport methods: the status panels, completion, a duplicate record, or a reset. Meanwhile
 * Timer2 moves the progress bar within the band that the analysis names as current. The save
 * button stays disabled until ShowAnalysisComplete enables it. Saving checks the work-folder files
 * and the field values, then posts one multipart body to add.php. The field editor and the memo
 * below it edit the same value: a click copies the current row's value into the memo, and leaving
 * the memo writes it back.
 */
#include "client/Unit3.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "client/AnalyzeVideo.h"
#include "client/ClientState.h"
#include "client/Dialogs.h"
#include "client/FormLayout.h"
#include "client/QtText.h"
#include "client/RecordFields.h"
#include "client/ServerReplies.h"
#include "client/Unit2.h"
#include "client/Unit5.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"
#include "client/WorkFolder.h"
#include "client/http/Multipart.h"
#include "platform/Files.h"
#include "platform/StringList.h"
#include "utils/Listing.h"
#include "utils/Paths.h"

namespace {

// Pixel sizes of the fixed client area and its bands, stacked top to bottom: picture and editor,
// progress group, button bar, status bar. With a height of 556 the progress group starts at 556 -
// 19 - 41 - 54 = 442.
constexpr int ClientWidth = 901;
constexpr int ClientHeight = 556;
constexpr int PictureColumn = 249;
constexpr int StatusHeight = 19;
constexpr int ButtonBarHeight = 41;
constexpr int ProgressHeight = 54;
constexpr int MemoHeight = 68;

// Three overlapping circles in red, green and blue whose overlaps add up: the additive colour model.
QPixmap colourModelPicture()
{
    // On black, CompositionMode_Plus adds the channels of each circle to what lies beneath. Red
    // over green gives yellow, and the middle, where all three overlap, gives white.
    QImage image(225, 225, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    const struct {
        QColor colour;
        QPointF centre;
        const char* label;
        QPointF labelAt;
    } circles[] = {{Qt::red, {112, 80}, "R", {104, 40}},
                   {Qt::green, {80, 140}, "G", {40, 160}},
                   {Qt::blue, {145, 140}, "B", {170, 160}}};
    for (const auto& c : circles) {
        painter.setBrush(c.colour);
        painter.drawEllipse(c.centre, 62, 62);
    }
    // Back to ordinary painting, so the labels cover the circles instead of being added to them.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::white);
    QFont font("Tahoma");
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    for (const auto& c : circles)
        painter.drawText(c.labelAt, c.label);
    return QPixmap::fromImage(image);
}

// The pictures of the work folder in the order of their upper-cased names: the ten screenshots (ss_...) then
// table.jpg, whatever order the file system lists them in.
std::vector<UnicodeString> sortedPictures(const TStringList& list)
{
    // Only the file name part is compared, upper-cased, so the folder part of each path never
    // affects the order. The stable sort keeps the listing's order for names that differ only in
    // case.
    std::vector<UnicodeString> pictures;
    for (int i = 0; i < list.Count(); ++i)
        pictures.push_back(list[i]);
    std::stable_sort(pictures.begin(), pictures.end(), [](const UnicodeString& a, const UnicodeString& b) {
        return get_file_name(a).UpperCase() < get_file_name(b).UpperCase();
    });
    return pictures;
}

// The 56 parts of add.php in their order.
void addNewRecordParts(MultipartBody& body, const TValueListEditor& editor, const std::vector<UnicodeString>& pictures)
{
    // The parts go into the body in call order: the sixteen plain fields, the rows of the editor,
    // the three work files, then twenty screenshot parts.
    const TVideoInfo& v = VideoInfo;
    const std::pair<const char*, UnicodeString> plainParts[] = {
        {"application", ApplicationName},
        {"version", Version},
        {"user", UserName},
        {"password", Password},
        {"filename", v.filename},
        {"md5", v.md5},
        {"width", IntToStr(v.width)},
        {"height", IntToStr(v.height)},
        {"video_sar", FloatToStr(v.video_sar)},
        {"video_dar", FloatToStr(v.video_dar)},
        {"used_width", IntToStr(v.used_width)},
        {"used_height", IntToStr(v.used_height)},
        {"size", IntToStr(v.size)},
        {"frames", IntToStr(v.frames)},
        {"fps", FloatToStr(v.fps)},
        {"duration", FloatToStr(v.duration)},
    };
    for (const auto& [name, value] : plainParts)
        body.AddFormField(name, value);
    AddRecordFieldParts(body, editor);
    const std::string fileType = "application/octet-stream";
    body.AddFile("rgb", WorkFile(WorkFileName::RgbData), fileType);
    body.AddFile("table", WorkFile(WorkFileName::TableView), fileType);
    body.AddFile("hash", WorkFile(WorkFileName::Hashes), fileType);
    // Only the first ten sorted pictures are sent. BitBtn1Click calls this only after finding
    // eleven pictures, so pictures[9] exists. Each screenshot file is followed by its file name as
    // a binary field.
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        body.AddFile("screenshot" + n, pictures[i], fileType);
        body.AddFormField("screenshot_name" + n, get_file_name(pictures[i])).SetContentTransfer("binary");
    }
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("Добавление нового видео в базу данных");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);  // a fixed dialog frame
    setFixedSize(ClientWidth, ClientHeight);
    UseFormFont(*this);

    // With the sizes above, progressTop is 442 and the right-hand column is 901 - 249 = 652 wide.
    const int progressTop = ClientHeight - StatusHeight - ButtonBarHeight - ProgressHeight;
    const int rightWidth = ClientWidth - PictureColumn;

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, PictureColumn, progressTop);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(colourModelPicture());

    ValueListEditor1 = new TValueListEditor("Поле", "Значение", this);
    // The editor takes 442 - 68 = 374 pixels of height, and the memo fills the 68 below it. The
    // two column widths, 163 + 477 = 640, fit the 652-pixel width.
    ValueListEditor1->setGeometry(PictureColumn, 0, rightWidth, progressTop - MemoHeight);
    ValueListEditor1->setColumnWidth(0, 163);
    ValueListEditor1->setColumnWidth(1, 477);
    AddRecordFieldRows(*ValueListEditor1);
    ValueListEditor1->OnClick = [this] { ValueListEditor1Click(); };
    ValueListEditor1->OnDblClick = [this] { ValueListEditor1DblClick(); };

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(PictureColumn, progressTop - MemoHeight, rightWidth, MemoHeight);
    // The filter watches the memo's focus loss, which eventFilter turns into Memo1Exit.
    Memo1->installEventFilter(this);

    GroupBox11 = new QGroupBox("Процесс обработки видео", this);
    GroupBox11->setGeometry(0, progressTop, ClientWidth, ProgressHeight);
    ProgressBar1 = new QProgressBar(GroupBox11);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    (new QHBoxLayout(GroupBox11))->addWidget(ProgressBar1);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, progressTop + ProgressHeight, ClientWidth, ButtonBarHeight);
    QHBoxLayout* buttons = NewButtonBar(Panel1);
    BitBtn3 = AddButton(buttons, "Открыть видео", 130);
    buttons->addStretch();
    BitBtn1 = AddButton(buttons, "Сохранить данные", 130);
    BitBtn2 = AddButton(buttons, "Очистить поля", 130);
    BitBtn4 = AddButton(buttons, "Закрыть", 130);
    // Saving becomes possible only when ShowAnalysisComplete enables this button.
    BitBtn1->setEnabled(false);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { N3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ClearFiledsExecute(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setGeometry(0, ClientHeight - StatusHeight, ClientWidth, StatusHeight);
    // Six panels. FormShow clears panels 0 to 4, so panel 5 keeps its text across shows.
    constexpr int panelWidths[6] = {150, 150, 150, 150, 300, 50};
    AddStatusPanels(StatusBar1, StatusPanels, panelWidths);

    // Timer1 starts with the form, not with its showing, and its handler stops it on the first
    // tick.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    // Timer2 is started only by N3Click and stopped by the analysis reports and by FormClose.
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    // By default the path comes from a Qt file dialog over this form; cancelling it gives an empty
    // path.
    OpenDialog1 = [this] { return ustr(QFileDialog::getOpenFileName(this)); };
}

void TForm3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show the window system causes, such as restoring a minimised window, neither recentres nor
    // clears the form. Only a show by the program does.
    if (event->spontaneous())
        return;
    CentreOnScreen(*this);
    FormShow();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    // Closing stops only the progress ticker and resets the bar; the Analyzer is left as it is.
    FormClose();
    event->accept();
}

bool TForm3::event(QEvent* event)
{
    // Each activation records this form as the one whose editor the value picker writes to.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

// The memo is left when the focus moves on to another control of this form. Losing the focus to another window
// (a message box, the record form) or to the memo's own context menu is no exit: the user comes back to the memo.
bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusOut) {
        const QWidget* next = QApplication::focusWidget();  // already the widget that takes the focus
        // next is null when the focus leaves the application altogether, and that counts as no
        // exit.
        if (next && next != Memo1 && next->window() == this)
            Memo1Exit();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::FormShow()
{
    // Every show by the program empties the field values, so an unsaved entry from an earlier show
    // is lost.
    ClearFiledsExecute();
    BitBtn1->setEnabled(false);
    ProgressBar1->setValue(0);
    for (int panel = 0; panel <= 4; ++panel)
        SetStatusPanel(panel, UnicodeString());
}

void TForm3::FormActivate()
{
    CurEditForm = "Form3";
}

void TForm3::FormClose()
{
    // Re-enabled here so that the next opening of the form can open a video even if the analysis
    // never reported back.
    BitBtn3->setEnabled(true);
    Timer2->stop();
    ProgressBar1->setValue(0);
}

void TForm3::ValueListEditor1Click()
{
    Memo1->setPlainText(qstr(ValueListEditor1->Value(ValueListEditor1->Row())));
}

void TForm3::Memo1Exit()
{
    ValueListEditor1->SetValue(ValueListEditor1->Row(), ustr(Memo1->toPlainText()));
}

void TForm3::ValueListEditor1DblClick()
{
    // The memo already holds the clicked row's value, so the double-click also puts that value on
    // the clipboard before the picker opens for the row.
    Memo1->selectAll();
    Memo1->copy();
    ShowPickerFor(ValueListEditor1->Row());
}

void TForm3::ClearFiledsExecute()
{
    // The loop starts at row 1 and leaves row 0 untouched.
    for (int row = 1; row < ValueListEditor1->RowCount(); ++row)
        ValueListEditor1->SetValue(row, UnicodeString());
}

void TForm3::BitBtn4Click()
{
    close();
}

void TForm3::Timer1Timer()
{
    // Stopped first, because the modal settings dialog runs its own event loop, in which a running
    // one-second timer would fire again.
    Timer1->stop();
    AskForMissingAccount();
}

void TForm3::N3Click()
{
    // A click that arrives while an earlier call is still waiting for the previous analysis is
    // ignored.
    if (opening_)
        return;
    const UnicodeString path = OpenDialog1();
    if (path.IsEmpty())
        return;
    MainWindow()->setWindowTitle(qstr(UnicodeString("Tarvello Desk - ") + path));
    Source = path;
    Timer2->stop();
    ProgressBar1->setValue(0);
    // The previous analysis runs to its end first; its messages still appear meanwhile.
    opening_ = true;
    // With no Analyzer yet, previousEnded is true and a new analysis starts at once.
    const bool previousEnded = !Analyzer || Analyzer->WaitUntilEnded();
    opening_ = false;
    if (!previousEnded)
        return;  // the program is ending; the previous analysis ends with it
    delete Analyzer;
    Analyzer = new AnalyzeVideo(false, this);
    // Both buttons stay disabled until the analysis calls ResetAfterAnalysis or
    // ShowAnalysisComplete.
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(false);
    Timer2->start();
}

void TForm3::Timer2Timer()
{
    const ProgressBand band = CurrentProgressBand();
    // The bar creeps by one each second inside the current band, and wraps back to its low end
    // past the high end. With lo 20 and hi 40, a value of 5 jumps to 20, and 40 becomes 41, which
    // is past hi, so it becomes 20.
    int p = ProgressBar1->value() + 1;
    if (p < band.lo)
        p = band.lo;
    if (p > band.hi)
        p = band.lo;
    ProgressBar1->setValue(p);
}

void TForm3::ResetAfterAnalysis()
{
    // Unlike ShowAnalysisComplete, this leaves the bar where it stopped and keeps saving disabled.
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(true);
    Timer2->stop();
}

void TForm3::ShowAnalysisComplete()
{
    BitBtn1->setEnabled(true);
    BitBtn3->setEnabled(true);
    Timer2->stop();
    ProgressBar1->setValue(ProgressBar1->maximum());
}

void TForm3::ShowDuplicateRecord()
{
    // A hidden record form loads VIEW_ID as it is shown; one already open is brought to the front and loads it,
    // so it never shows another record while VIEW_ID names this one.
    const bool wasOpen = Form8->isVisible();
    ShowWindow(*Form8);
    if (wasOpen)
        Form8->FormShow();
}

void TForm3::SetStatusPanel(int panel, const UnicodeString& text)
{
    // panel indexes StatusPanels, 0 to 5.
    SetPanelText(*StatusPanels[panel], text);
}

UnicodeString TForm3::StatusPanel(int panel) const
{
    return ustr(StatusPanels[panel]->text());
}

void TForm3::BitBtn1Click()
{
    // The first missing work file is named. Saving is then disabled, since only a new analysis can
    // produce the file.
    for (const char* name : {WorkFileName::RgbData, WorkFileName::Hashes, WorkFileName::TableView}) {
        if (!FileExists(WorkFile(name))) {
            ShowMessage(UnicodeString("Не найден файл [") + name + "]");
            BitBtn1->setEnabled(false);
            return;
        }
    }
    TStringList list;
    // Exactly eleven pictures are required in the work folder; ten or twelve fail alike.
    if (GetPicturesFromDirectory(WorkFolder(), &list) != 11) {
        ShowMessage("Не найдены скриншоты из видео");
        BitBtn1->setEnabled(false);
        return;
    }
    const std::vector<UnicodeString> pictures = sortedPictures(list);
    // A missing field or a bad year leaves the button enabled, so the user can correct the value
    // and save again.
    if (const auto missing = FirstMissingRequiredField(*ValueListEditor1)) {
        ShowMessage(*missing);
        return;
    }
    // A value that is not a number reads as 0 and fails the range. For example, "19x0" gives 0,
    // which is below 1900.
    const int year = ValueListEditor1->Value(YearRow).ToIntDef(0);
    if (year < 1900 || year > 2100) {
        ShowMessage("Исправьте год выпуска");
        return;
    }
    try {
        MultipartBody body;
        addNewRecordParts(body, *ValueListEditor1, pictures);
        ShowSaveReply(IdHTTP1.Post(Work_URL + "add.php", body));
    } catch (const std::exception&) {
        ShowMessage(ServerUnavailableMessage);
    }
}
