/*
 * The search window posts the account and seven criteria rows to find.php, and the reply fills a
 * record grid. The criteria of the last search that succeeded are kept, so RepeatSearch can rerun
 * it. Back, View and Next move in the grid and open the current record through OpenCurrentRecord.
 * Status panels 0 and 1 show the record position, and panel 2 the text of the clicked cell.
 */
#include "client/Unit7.h"

#include <iterator>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include "client/ClientState.h"
#include "client/Dialogs.h"
#include "client/FormLayout.h"
#include "client/RecordGrid.h"
#include "client/RecordLines.h"
#include "client/ServerReplies.h"
#include "client/StringGrid.h"
#include "client/ValueListEditor.h"
#include "client/http/Multipart.h"

namespace {

// caption labels a criteria row, formField names its part in the find.php body, and example is
// what the Example button puts in the row.
struct Criterion {
    const char* caption;
    const char* formField;
    const char* example;
};

// Rows 1 to 7 of the criteria editor.
constexpr Criterion Criteria[] = {
    {"Название", "title", "приключения"},
    {"Режиссёр", "producer", ""},
    {"Страна", "country", "СССР"},
    {"Жанр", "genre", "детский"},
    {"Актёр", "actors", ""},
    {"Год выпуска (от)", "creation_year1", "1970"},
    {"Год выпуска (до)", "creation_year2", "1990"},
};
// Each loop over the rows uses this count, so a new entry in Criteria adds both a row and a form
// field.
constexpr int CriteriaCount = static_cast<int>(std::size(Criteria));

// The search picture: a magnifying glass over a blue button labelled "Найти", on a transparent ground.
QPixmap searchPicture()
{
    // The button is drawn first and the magnifying glass over it. The handle runs from (170, 144)
    // to (236, 184), and the half-transparent lens of radius 76 around (118, 92) is painted over
    // the handle's inner end.
    QImage image(289, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF button(14, 196, 261, 96);
    QLinearGradient blue(button.topLeft(), button.bottomLeft());
    blue.setColorAt(0, QColor(86, 156, 236));
    blue.setColorAt(1, QColor(22, 84, 178));
    painter.setPen(QPen(QColor(14, 52, 118), 3));
    painter.setBrush(blue);
    painter.drawRoundedRect(button, 22, 22);
    QFont label("Tahoma");
    label.setPixelSize(44);
    label.setBold(true);
    painter.setFont(label);
    painter.setPen(Qt::white);
    painter.drawText(button, Qt::AlignCenter, "Найти");

    const QPointF centre(118, 92);
    painter.setPen(QPen(QColor(60, 44, 30), 22, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(52, 52), centre + QPointF(118, 92));
    painter.setPen(QPen(QColor(90, 96, 104), 12));
    painter.setBrush(QColor(200, 228, 255, 120));
    painter.drawEllipse(centre, 76, 76);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 7, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock. The
    // highlight therefore runs from 100° to 170°, on the lens's upper left.
    painter.drawArc(QRectF(centre.x() - 58, centre.y() - 58, 116, 116), 100 * 16, 70 * 16);
    return QPixmap::fromImage(image);
}

}  // namespace

TForm7::TForm7(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("Поиск видео");
    // resize, not a fixed size: the user can resize this window, and the results group takes the
    // extra height.
    resize(1045, 694);
    UseFormFont(*this);

    Image1 = new QLabel;
    Image1->setFixedWidth(193);
    Image1->setAlignment(Qt::AlignCenter);
    // KeepAspectRatio scales the 289 × 300 picture by the smaller factor, 192 / 300 = 0.64, giving
    // 185 × 192, centred in the 193-wide label.
    Image1->setPixmap(searchPicture().scaled(193, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    ValueListEditor1 = new TValueListEditor("Поле", "Значение (можно указать часть или не указывать вообще)");
    ValueListEditor1->setColumnWidth(0, 150);
    ValueListEditor1->setColumnWidth(1, 548);
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(18);  // all seven rows fit the band
    ValueListEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are added in Criteria order, so editor row i + 1 holds Criteria[i].
    for (const Criterion& criterion : Criteria)
        ValueListEditor1->AddRow(criterion.caption);

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->setContentsMargins(3, 0, 3, 0);
    BitBtn1 = AddButton(buttonColumn, "Искать", 126);
    BitBtn2 = AddButton(buttonColumn, "Очистить поля", 126);
    BitBtn3 = AddButton(buttonColumn, "Пример", 126);
    buttonColumn->addStretch(1);
    GroupBox2 = new QGroupBox("Условия поиска");
    auto* criteriaLayout = new QHBoxLayout(GroupBox2);
    criteriaLayout->setContentsMargins(6, 4, 3, 4);
    criteriaLayout->addWidget(ValueListEditor1, 1);
    criteriaLayout->addLayout(buttonColumn);

    auto* topBand = new QHBoxLayout;
    topBand->setContentsMargins(0, 0, 3, 0);
    topBand->addWidget(Image1);
    topBand->addWidget(GroupBox2, 1);
    auto* topBandWidget = new QWidget;
    topBandWidget->setFixedHeight(192);
    topBandWidget->setLayout(topBand);

    StringGrid1 = new TStringGrid(9, 5);
    SetupRecordGrid(*StringGrid1);
    // Unlike the main list, the id column shows as a hair line and a click selects a single cell.
    StringGrid1->setColumnHidden(1, false);
    StringGrid1->SetColWidth(1, 1);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GroupBox1 = new QGroupBox("Результаты поиска");
    auto* resultsLayout = new QVBoxLayout(GroupBox1);
    resultsLayout->addWidget(StringGrid1);

    auto* buttonBar = new QWidget;
    QHBoxLayout* bar = NewButtonBar(buttonBar);
    Button1 = AddButton(bar, "Назад", 100);
    Button2 = AddButton(bar, "Просмотр", 100);
    Button3 = AddButton(bar, "Далее", 100);
    bar->addStretch(1);
    Button4 = AddButton(bar, "Закрыть", 100);

    StatusBar1 = new QStatusBar;
    StatusBar1->setFixedHeight(19);
    constexpr int panelWidths[] = {150, 200, 0};  // the last panel takes the rest
    AddStatusPanels(StatusBar1, StatusPanels, panelWidths);

    QVBoxLayout* layout = NewTightColumn(this);
    layout->addWidget(topBandWidget);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(buttonBar);
    layout->addWidget(StatusBar1);

    StringGrid1->OnClick = [this] { StringGrid1Click(); };
    StringGrid1->OnDblClick = [this] { Button2Click(); };
    // The title row is not selectable: a click on it leaves the current row where it is.
    StringGrid1->horizontalHeader()->setSectionsClickable(false);
    // A double-click on the title row or below the last row opens the current row too (see eventFilter).
    StringGrid1->horizontalHeader()->viewport()->installEventFilter(this);
    StringGrid1->viewport()->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TForm7::BitBtn1Click()
{
    std::vector<UnicodeString> criteria;
    // The seven row values are collected in Criteria order, the order search expects.
    for (int row = 1; row <= CriteriaCount; ++row)
        criteria.push_back(ValueListEditor1->Value(row));
    search(criteria);
}

bool TForm7::RepeatSearch()
{
    // Returns false when no search has succeeded yet, without posting anything.
    return !shownCriteria_.empty() && search(shownCriteria_);
}

// `criteria` holds the values of criteria rows 1 to 7.
bool TForm7::search(const std::vector<UnicodeString>& criteria)
{
    MultipartBody body;
    body.AddFormField("user", UserName);
    body.AddFormField("password", Password);
    for (int i = 0; i < CriteriaCount; ++i)
        body.AddFormField(Criteria[i].formField, criteria[i], "UTF-8").SetContentTransfer("binary");
    UnicodeString reply;
    // When the post or the reply fails, shownCriteria_ keeps the previous criteria and false is
    // returned.
    if (!PostForReply(IdHTTP1, Work_URL + "find.php", body, reply) || !ShowRecordReply(*StringGrid1, std::move(reply)))
        return false;
    shownCriteria_ = criteria;
    ShowStatExecute();
    return true;
}

void TForm7::BitBtn2Click()
{
    for (int row = 1; row <= CriteriaCount; ++row)
        ValueListEditor1->SetValue(row, UnicodeString());
}

void TForm7::BitBtn3Click()
{
    // Criteria with an empty example, the director and the actor, are cleared by this.
    for (int row = 1; row <= CriteriaCount; ++row)
        ValueListEditor1->SetValue(row, Criteria[row - 1].example);
}

void TForm7::Button2Click()
{
    // The status panels are updated only when a record was actually opened.
    if (OpenCurrentRecord(*StringGrid1, "Search"))
        ShowStatExecute();
}

void TForm7::Button1Click()
{
    // A record opens only if the current row moved, so Back on the first row does nothing. The
    // same holds for Next on the last row.
    if (MoveCurrentRow(*StringGrid1, -1))
        Button2Click();
}

void TForm7::Button3Click()
{
    if (MoveCurrentRow(*StringGrid1, +1))
        Button2Click();
}

void TForm7::StringGrid1Click()
{
    // Panel 2 shows the current cell of the current row.
    StatusPanels[2]->setText(StringGrid1->ShownCells(StringGrid1->currentColumn(), StringGrid1->Row()));
}

void TForm7::ShowStatExecute()
{
    ShowRecordPosition(*StringGrid1, *StatusPanels[0], *StatusPanels[1]);
}

void TForm7::Button4Click()
{
    close();
}

bool TForm7::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicks on a cell reach Button2Click through the grid's OnDblClick.
        const bool onTitleRow = watched == StringGrid1->horizontalHeader()->viewport();
        // A MouseButtonDblClick event is delivered as a QMouseEvent.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is in the grid viewport's coordinates. No valid index means the click fell
        // below the last row or right of the last column.
        if (onTitleRow || !StringGrid1->indexAt(mouse->position().toPoint()).isValid())
            Button2Click();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm7::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every show by the program recentres the window over the main window; the criteria and
    // results are kept.
    if (!event->spontaneous())
        CentreOver(*this, MainWindow());
}
