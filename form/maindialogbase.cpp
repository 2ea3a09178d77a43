#include "form/maindialogbase.h"

#include "form/framelistview.h"
#include "images/images.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

// Every widget is created with its final parent, in the order the keyboard focus should
// visit them: the focus chain follows creation order, not layout position.

namespace {

constexpr QSize LargePreview(244, 64); // the display's 122 x 32 at twice the scale
constexpr QSize SmallPreview(122, 32);
constexpr int NarrowFieldWidth = 100;
constexpr int UnboundedHeight = 32767;

template <typename W, typename... Args> W *named(const char *name, Args &&...args)
{
    auto *widget = new W(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1StringView(name));
    return widget;
}

QGridLayout *pageGrid(QWidget *owner)
{
    auto *grid = new QGridLayout(owner);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    return grid;
}

// Nested boxes take no parent: the layout they are added to adopts them.
template <typename Box> Box *nestedBox(int spacing = 6)
{
    auto *box = new Box;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

// A group box's contents sit in a top-aligned layout of their own inside a frameless
// outer box, so the contents keep their natural height when the group grows.
template <typename Inner> Inner *groupContents(QGroupBox *group)
{
    auto *outer = new QVBoxLayout(group);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *inner = new Inner;
    inner->setContentsMargins(11, 11, 11, 11);
    inner->setSpacing(6);
    outer->addLayout(inner);
    inner->setAlignment(Qt::AlignTop);
    return inner;
}

QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem *verticalSpacer()
{
    return new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *widget = named<QLabel>(name, parent);
    widget->setText(text);
    return widget;
}

QLabel *centredLabel(QWidget *parent, const char *name, const QString &text)
{
    QLabel *widget = label(parent, name, text);
    widget->setAlignment(Qt::AlignCenter);
    return widget;
}

// A file path can be long: it wraps instead of widening the page.
QLabel *pathLabel(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    QLabel *widget = label(parent, name, text);
    widget->setToolTip(tip);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    widget->setWordWrap(true);
    // A file name is shown as typed: a name such as "<b>x</b>.bin" must not turn into markup.
    widget->setTextFormat(Qt::PlainText);
    return widget;
}

// Previews keep a fixed size and scale whatever picture they are given into it.
QLabel *previewLabel(QWidget *parent, const char *name, QSize size, const QPixmap &placeholder)
{
    auto *widget = named<QLabel>(name, parent);
    widget->setMinimumSize(size);
    widget->setMaximumSize(size);
    widget->setPixmap(placeholder);
    widget->setScaledContents(true);
    return widget;
}

QLCDNumber *counter(QWidget *parent, const char *name)
{
    auto *widget = named<QLCDNumber>(name, parent);
    widget->setDigitCount(2);
    widget->setSegmentStyle(QLCDNumber::Filled);
    // Qt 6's size hint leaves two digits about 15 pixels high beside the buttons, too thin to
    // read; this keeps them legible in every theme.
    widget->setMinimumSize(48, 32);
    return widget;
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *widget = named<QPushButton>(name, parent);
    widget->setText(text);
    widget->setToolTip(tip);
    return widget;
}

QRadioButton *radioButton(QWidget *parent, const char *name, const QString &text)
{
    auto *widget = named<QRadioButton>(name, parent);
    widget->setText(text);
    return widget;
}

// Narrow fields are pushed to the right edge by a spacer; wide ones fill the row.
enum class FieldWidth { Wide, Narrow };

// One row of the delimiter group: a caption and its field, which takes the caption as its
// buddy so that assistive technology reads the caption as the field's name.
QHBoxLayout *fieldRow(QWidget *parent, QLabel *&caption, const char *captionName, const QString &captionText,
                      QLineEdit *&field, const char *fieldName, const QString &text, FieldWidth width)
{
    caption = label(parent, captionName, captionText);
    field = named<QLineEdit>(fieldName, parent);
    field->setText(text);
    caption->setBuddy(field);

    auto *row = nestedBox<QHBoxLayout>();
    row->addWidget(caption);
    if (width == FieldWidth::Narrow) {
        field->setMaximumSize(NarrowFieldWidth, UnboundedHeight);
        row->addItem(horizontalSpacer());
    }
    row->addWidget(field);
    return row;
}

// The colour button's face shows the colour of unlit pixels through its Button role,
// white to begin with; the other roles give it a fixed light look under every theme.
QPalette colourButtonPalette()
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor greyedText(128, 128, 128);
    struct RoleColours {
        QPalette::ColorRole role;
        QColor enabled; // active and inactive alike
        QColor disabled;
    };
    const RoleColours roles[] = {
        {QPalette::WindowText, black, greyedText},
        {QPalette::Button, white, white},
        {QPalette::Light, white, white},
        {QPalette::Midlight, white, white},
        {QPalette::Dark, QColor(127, 127, 127), QColor(127, 127, 127)},
        {QPalette::Mid, QColor(170, 170, 170), QColor(170, 170, 170)},
        {QPalette::Text, black, black},
        {QPalette::BrightText, white, white},
        {QPalette::ButtonText, black, greyedText},
        {QPalette::Base, white, white},
        {QPalette::Window, QColor(212, 208, 200), QColor(212, 208, 200)},
        {QPalette::Shadow, black, black},
        {QPalette::Highlight, QColor(10, 36, 106), QColor(10, 36, 106)},
        {QPalette::HighlightedText, white, white},
    };
    QPalette palette;
    for (const RoleColours &entry : roles) {
        palette.setColor(QPalette::Active, entry.role, entry.enabled);
        palette.setColor(QPalette::Inactive, entry.role, entry.enabled);
        palette.setColor(QPalette::Disabled, entry.role, entry.disabled);
    }
    return palette;
}

} // namespace

mainDialogBase::mainDialogBase(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    const QPixmap icon = BuiltinImages::formIcon();
    const QPixmap placeholder = BuiltinImages::placeholder();

    // Dialog settings
    setObjectName(name && *name ? QString::fromUtf8(name) : QStringLiteral("OmbrixDialogBase"));
    setModal(modal);
    resize(610, 480);
    setWindowTitle(tr("Ombrix122x32"));
    setWindowIcon(icon);
    setSizeGripEnabled(true);

    mainDialogBaseLayout = pageGrid(this);
    TabBitmap = named<QTabWidget>("TabBitmap", this);

    // Page "Bitmap": the picture loaded from a bitmap file, and its path
    tab = named<QWidget>("tab", TabBitmap);
    tabLayout = pageGrid(tab);
    bitmapPageBox = nestedBox<QVBoxLayout>();
    PixmapBmp = previewLabel(tab, "PixmapBmp", LargePreview, placeholder);
    bitmapPageBox->addWidget(PixmapBmp);
    TxtBmp = pathLabel(tab, "TxtBmp", tr("TxtBmp"), tr("Chemin du fichier bitmap"));
    bitmapPageBox->addWidget(TxtBmp);
    tabLayout->addLayout(bitmapPageBox, 0, 0);
    TabBitmap->addTab(tab, tr("Bitmap"));

    // Page "Binaire": the shown frame, the frame counters, the colour and the stepping buttons
    tab_2 = named<QWidget>("tab_2", TabBitmap);
    tabLayout_2 = pageGrid(tab_2);
    binaryPageBox = nestedBox<QVBoxLayout>(30);
    PixmapBin = previewLabel(tab_2, "PixmapBin", LargePreview, placeholder);
    binaryPageBox->addWidget(PixmapBin);
    binaryControlsBox = nestedBox<QHBoxLayout>();
    TextLabel1 = label(tab_2, "TextLabel1", tr("Nombre d'images :"));
    TextLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    binaryControlsBox->addWidget(TextLabel1);
    LCDmax = counter(tab_2, "LCDmax");
    LCDmax->setToolTip(tr("Nombre total d'images"));
    binaryControlsBox->addWidget(LCDmax);
    binaryControlsBox->addItem(horizontalSpacer());
    BtnColor = pushButton(tab_2, "BtnColor", tr("Couleur"), tr("Change la couleur de fond"));
    BtnColor->setPalette(colourButtonPalette());
    binaryControlsBox->addWidget(BtnColor);
    binaryControlsBox->addItem(horizontalSpacer());
    BtnPrevious = pushButton(tab_2, "BtnPrevious", tr("Précédant"), tr("Image précédante"));
    BtnPrevious->setEnabled(false);
    binaryControlsBox->addWidget(BtnPrevious);
    LCDindex = counter(tab_2, "LCDindex");
    LCDindex->setToolTip(tr("Image courante"));
    binaryControlsBox->addWidget(LCDindex);
    BtnNext = pushButton(tab_2, "BtnNext", tr("Suivant"), tr("Image suivante"));
    BtnNext->setEnabled(false);
    binaryControlsBox->addWidget(BtnNext);
    binaryPageBox->addLayout(binaryControlsBox);
    TxtBin = pathLabel(tab_2, "TxtBin", tr("TxtBin"), tr("Chemin du fichier binaire"));
    binaryPageBox->addWidget(TxtBin);
    tabLayout_2->addLayout(binaryPageBox, 0, 0);
    TabBitmap->addTab(tab_2, tr("Binaire"));

    // Page "Contenu Binaire": the frame list, the hexadecimal dump and a small preview
    tab_3 = named<QWidget>("tab_3", TabBitmap);
    tabLayout_3 = pageGrid(tab_3);
    contentPageBox = nestedBox<QHBoxLayout>();
    ListView1 = named<FrameListView>("ListView1", tab_3);
    ListView1->setHeaderLabels({tr("Image"), tr("Description")});
    ListView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ListView1->setRootIsDecorated(false);
    ListView1->setSortingEnabled(false); // frames stay in file order
    ListView1->setToolTip(tr("Cliquer sur une image pour l'afficher"));
    ListView1->setMaximumSize(140, UnboundedHeight);
    contentPageBox->addWidget(ListView1);
    hexDumpBox = nestedBox<QVBoxLayout>();
    TextLabel1_2 = centredLabel(tab_3, "TextLabel1_2", tr("Contenu hexadécimal"));
    hexDumpBox->addWidget(TextLabel1_2);
    TextView1 = named<QPlainTextEdit>("TextView1", tab_3);
    TextView1->setReadOnly(true);
    hexDumpBox->addWidget(TextView1);
    contentPageBox->addLayout(hexDumpBox);
    miniPreviewBox = nestedBox<QVBoxLayout>();
    miniPreviewBox->addItem(verticalSpacer());
    TextLabel2 = centredLabel(tab_3, "TextLabel2", tr("Aperçu"));
    miniPreviewBox->addWidget(TextLabel2);
    PixmapBinMini = previewLabel(tab_3, "PixmapBinMini", SmallPreview, placeholder);
    miniPreviewBox->addWidget(PixmapBinMini);
    miniPreviewBox->addItem(verticalSpacer());
    contentPageBox->addLayout(miniPreviewBox);
    tabLayout_3->addLayout(contentPageBox, 0, 0);
    TabBitmap->addTab(tab_3, tr("Contenu Binaire"));

    // Page "Export ASCII": the export type, the delimiters of the text and the two exports
    tab_4 = named<QWidget>("tab_4", TabBitmap);
    tabLayout_4 = pageGrid(tab_4);

    ButtonGroup1 = named<QGroupBox>("ButtonGroup1", tab_4);
    ButtonGroup1->setTitle(tr("Type d'exportation"));
    ButtonGroup1Layout = groupContents<QVBoxLayout>(ButtonGroup1);
    ButtonGroup1Ids = named<QButtonGroup>("ButtonGroup1Ids", ButtonGroup1);
    BtnPICasm = radioButton(ButtonGroup1, "BtnPICasm", tr("Assembleur pour PIC"));
    ButtonGroup1Ids->addButton(BtnPICasm, 0);
    ButtonGroup1Layout->addWidget(BtnPICasm);
    BtnPICc = radioButton(ButtonGroup1, "BtnPICc", tr("'C' pour PIC"));
    BtnPICc->setChecked(true);
    ButtonGroup1Ids->addButton(BtnPICc, 1);
    ButtonGroup1Layout->addWidget(BtnPICc);
    BtnPerso = radioButton(ButtonGroup1, "BtnPerso", tr("Personnalisé"));
    ButtonGroup1Ids->addButton(BtnPerso, 2);
    ButtonGroup1Layout->addWidget(BtnPerso);
    ButtonGroup1Layout->addItem(verticalSpacer());
    TextLabel1_4 = centredLabel(ButtonGroup1, "TextLabel1_4", tr("Aperçu"));
    ButtonGroup1Layout->addWidget(TextLabel1_4);
    PixmapBinMini2 = previewLabel(ButtonGroup1, "PixmapBinMini2", SmallPreview, placeholder);
    ButtonGroup1Layout->addWidget(PixmapBinMini2);
    tabLayout_4->addWidget(ButtonGroup1, 0, 0);

    // The delimiter rows are built in the order 1, 7, 6, 5, 3, 2, 0, 4, which is the order
    // in which the keyboard focus visits their fields.
    GroupBox2 = named<QGroupBox>("GroupBox2", tab_4);
    GroupBox2->setTitle(tr("Délimiteurs"));
    GroupBox2Layout = groupContents<QGridLayout>(GroupBox2);
    GroupBox2Layout->addLayout(fieldRow(GroupBox2, TextLabel8, "TextLabel8", tr("Début tableau :"),
                                        LineDebutTab, "LineDebutTab",
                                        tr("const unsigned char image[488] = {"), FieldWidth::Wide),
                               1, 0);

    auto *tabNoteBox = nestedBox<QVBoxLayout>();
    tabNoteBox->addItem(verticalSpacer());
    TextLabel6 = label(GroupBox2, "TextLabel6", tr("Tabulations : $tab"));
    tabNoteBox->addWidget(TextLabel6);
    GroupBox2Layout->addLayout(tabNoteBox, 7, 0);

    auto *bytesPerLineBox = nestedBox<QHBoxLayout>();
    auto *sliderBox = nestedBox<QVBoxLayout>();
    TextLabel4 = label(GroupBox2, "TextLabel4", tr("Nombre d'octets par ligne :"));
    sliderBox->addWidget(TextLabel4);
    Slider1 = named<QSlider>("Slider1", Qt::Horizontal, GroupBox2);
    Slider1->setRange(1, 96);
    Slider1->setPageStep(8);
    Slider1->setValue(16);
    TextLabel4->setBuddy(Slider1);
    sliderBox->addWidget(Slider1);
    bytesPerLineBox->addLayout(sliderBox);
    // The slider reaches the counter only once connected, so the counter starts on its own.
    LCDNumber3 = counter(GroupBox2, "LCDNumber3");
    LCDNumber3->display(16);
    bytesPerLineBox->addWidget(LCDNumber3);
    GroupBox2Layout->addLayout(bytesPerLineBox, 6, 0);

    GroupBox2Layout->addLayout(fieldRow(GroupBox2, TextLabel3, "TextLabel3", tr("Sépateurs nombres :"),
                                        LineSeparateur, "LineSeparateur", tr(", "), FieldWidth::Narrow),
                               5, 0);
    GroupBox2Layout->addLayout(fieldRow(GroupBox2, TextLabel5, "TextLabel5", tr("Début de ligne :"),
                                        LineDebutLigne, "LineDebutLigne", tr("$tab"), FieldWidth::Narrow),
                               3, 0);
    GroupBox2Layout->addLayout(fieldRow(GroupBox2, TextLabel9, "TextLabel9", tr("Fin de tableau :"),
                                        LineFinTab, "LineFinTab", tr("};"), FieldWidth::Narrow),
                               2, 0);
    GroupBox2Layout->addLayout(fieldRow(GroupBox2, TextLabel1_3, "TextLabel1_3", tr("Commentaire :"),
                                        LineComment, "LineComment", tr("// "), FieldWidth::Narrow),
                               0, 0);
    LineComment->setToolTip(tr("Commentaire de début de ligne"));
    GroupBox2Layout->addLayout(fieldRow(GroupBox2, TextLabel2_2, "TextLabel2_2",
                                        tr("Début nombres Hexadécimaux :"), LineDebutHexa, "LineDebutHexa",
                                        tr("0x"), FieldWidth::Narrow),
                               4, 0);
    TextLabel2_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tabLayout_4->addWidget(GroupBox2, 0, 1);

    exportButtonsBox = nestedBox<QHBoxLayout>();
    BtnExport =
        pushButton(tab_4, "BtnExport", tr("Exporter ..."), tr("Exporte le binaire actuel en fichier ASCII"));
    exportButtonsBox->addWidget(BtnExport);
    BtnExportCopie =
        pushButton(tab_4, "BtnExportCopie", tr("Exporter (Presse Papier)"), tr("Exporte vers Presse-papier"));
    exportButtonsBox->addWidget(BtnExportCopie);
    tabLayout_4->addLayout(exportButtonsBox, 1, 0, 1, 2);
    TabBitmap->addTab(tab_4, tr("Export ASCII"));

    mainDialogBaseLayout->addWidget(TabBitmap, 2, 0);

    // Tool bar: the four file commands, above the pages although built last
    GroupBox1 = named<QGroupBox>("GroupBox1", this);
    GroupBox1->setTitle(tr("Barre d'outils"));
    GroupBox1Layout = groupContents<QHBoxLayout>(GroupBox1);
    BtnLoadBmp =
        pushButton(GroupBox1, "BtnLoadBmp", tr("&Charger BMP"), tr("Charge une image bitmap 128x64 pixels"));
    BtnLoadBmp->setWhatsThis(tr("Bitmap 128x64 pixels couleur ou Noir&Blanc"));
    GroupBox1Layout->addWidget(BtnLoadBmp);
    btnSaveBin =
        pushButton(GroupBox1, "btnSaveBin", tr("Sauvegarder BIN"), tr("Sauvegarde le bitmap en binaire"));
    btnSaveBin->setWhatsThis(tr("Convertion du bitmap vers un fichier binaire de 1024 octets"));
    btnSaveBin->setEnabled(false);
    GroupBox1Layout->addWidget(btnSaveBin);
    btnLoadBin = pushButton(GroupBox1, "btnLoadBin", tr("Charger &BIN"),
                            tr("Charge un fichier binaire (1 ou plusieurs images)"));
    btnLoadBin->setWhatsThis(tr("Fichier binaire 1024 octets ou n*1024 octets (pour n images)"));
    GroupBox1Layout->addWidget(btnLoadBin);
    btnSaveBmp = pushButton(GroupBox1, "btnSaveBmp", tr("&Sauvegarder BMP"),
                            tr("Sauvegarde le binaire actuel en bitmap"));
    btnSaveBmp->setEnabled(false);
    GroupBox1Layout->addWidget(btnSaveBmp);
    mainDialogBaseLayout->addWidget(GroupBox1, 1, 0);

    // Wiring, last, so that nothing emitted while the widgets were set up reached a slot.
    // Pointers to the virtual slots dispatch to the converter's overrides.
    connect(BtnLoadBmp, &QPushButton::clicked, this, &mainDialogBase::loadBmpClick);
    connect(btnSaveBmp, &QPushButton::clicked, this, &mainDialogBase::saveBmpClick);
    connect(btnLoadBin, &QPushButton::clicked, this, &mainDialogBase::loadBinClick);
    connect(btnSaveBin, &QPushButton::clicked, this, &mainDialogBase::saveBinClick);
    connect(BtnPrevious, &QPushButton::clicked, this, &mainDialogBase::previousClick);
    connect(BtnNext, &QPushButton::clicked, this, &mainDialogBase::nextClick);
    connect(TabBitmap, &QTabWidget::currentChanged, this, &mainDialogBase::tabChanged);
    connect(ListView1, &FrameListView::mouseButtonClicked, this, &mainDialogBase::itemClick);
    connect(BtnColor, &QPushButton::clicked, this, &mainDialogBase::colorClick);
    connect(Slider1, &QSlider::valueChanged, LCDNumber3, qOverload<int>(&QLCDNumber::display));
    connect(BtnExport, &QPushButton::clicked, this, &mainDialogBase::exportClick);
    connect(ButtonGroup1Ids, &QButtonGroup::idClicked, this, &mainDialogBase::exportChanged);
    connect(BtnExportCopie, &QPushButton::clicked, this, &mainDialogBase::exportCopieClick);
}

mainDialogBase::~mainDialogBase() = default;

void mainDialogBase::reject()
{
    if (isWindow())
        QDialog::reject();
}

// Default bodies: the converter overrides the commands it implements; the others only say
// that they were reached.

void mainDialogBase::colorClick()
{
    qWarning("%s", "mainDialogBase::colorClick(): Not implemented yet!");
}

void mainDialogBase::exportChanged(int)
{
    qWarning("%s", "mainDialogBase::exportChanged(int): Not implemented yet!");
}

void mainDialogBase::exportClick()
{
    qWarning("%s", "mainDialogBase::exportClick(): Not implemented yet!");
}

// Reported under the slot's long-standing name, whatever the item class is called today.
void mainDialogBase::itemClick(int, QTreeWidgetItem *, const QPoint &, int)
{
    qWarning("%s", "mainDialogBase::itemClick(int,QListViewItem*,const QPoint&,int): Not implemented yet!");
}

void mainDialogBase::loadBinClick()
{
    qWarning("%s", "mainDialogBase::loadBinClick(): Not implemented yet!");
}

void mainDialogBase::loadBmpClick()
{
    qWarning("%s", "mainDialogBase::loadBmpClick(): Not implemented yet!");
}

void mainDialogBase::menuAboutMe()
{
    qWarning("%s", "mainDialogBase::menuAboutMe(): Not implemented yet!");
}

void mainDialogBase::menuAboutQt()
{
    qWarning("%s", "mainDialogBase::menuAboutQt(): Not implemented yet!");
}

void mainDialogBase::menuCopyBin()
{
    qWarning("%s", "mainDialogBase::menuCopyBin(): Not implemented yet!");
}

void mainDialogBase::menuCopyBmp()
{
    qWarning("%s", "mainDialogBase::menuCopyBmp(): Not implemented yet!");
}

void mainDialogBase::exportCopieClick()
{
    qWarning("%s", "mainDialogBase::exportCopieClick(): Not implemented yet!");
}

void mainDialogBase::nextClick()
{
    qWarning("%s", "mainDialogBase::nextClick(): Not implemented yet!");
}

void mainDialogBase::previousClick()
{
    qWarning("%s", "mainDialogBase::previousClick(): Not implemented yet!");
}

void mainDialogBase::saveBinClick()
{
    qWarning("%s", "mainDialogBase::saveBinClick(): Not implemented yet!");
}

void mainDialogBase::saveBmpClick()
{
    qWarning("%s", "mainDialogBase::saveBmpClick(): Not implemented yet!");
}

void mainDialogBase::styleCDE()
{
    qWarning("%s", "mainDialogBase::styleCDE(): Not implemented yet!");
}

void mainDialogBase::styleMotif()
{
    qWarning("%s", "mainDialogBase::styleMotif(): Not implemented yet!");
}

void mainDialogBase::styleMotifPlus()
{
    qWarning("%s", "mainDialogBase::styleMotifPlus(): Not implemented yet!");
}

void mainDialogBase::stylePlatinum()
{
    qWarning("%s", "mainDialogBase::stylePlatinum(): Not implemented yet!");
}

void mainDialogBase::styleWindows()
{
    qWarning("%s", "mainDialogBase::styleWindows(): Not implemented yet!");
}

void mainDialogBase::tabChanged()
{
    qWarning("%s", "mainDialogBase::tabChanged(): Not implemented yet!");
}
