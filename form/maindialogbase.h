/*
 * Gives a derived dialog direct access to a tabbed form: the widgets are public pointers, the
 * layouts that place them are protected, and each command is a slot to override. Because the slots
 * are virtual, a connection the base class makes to one of them runs the derived class's override.
 * That holds once the derived part is constructed; a slot called while the base constructor runs
 * still gets the base body.
 */
#pragma once

#include <QDialog>

// The header needs these types just for pointers and slot parameters, so declarations are enough.
// A source file that calls into one of the widgets must include its Qt header.
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLCDNumber;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class FrameListView;

// The converter page's form: builds every widget, text and initial value, declares the
// converter's commands as virtual slots whose default bodies only warn, and wires them.
class mainDialogBase : public QDialog {
    Q_OBJECT
public:
    // As with other Qt widgets, a parent deletes the dialog along with itself; with the default
    // null parent, the creator has to delete it.
    explicit mainDialogBase(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~mainDialogBase() override;

    // Escape rejects a dialog window; where the form is a page of another window it must
    // not hide itself, so rejecting does nothing there.
    void reject() override;

    // These pointers have no initial value here, so nothing may read one before the constructor
    // has set it.
    QTabWidget *TabBitmap;
    QWidget *tab;
    QLabel *PixmapBmp;
    QLabel *TxtBmp;
    QWidget *tab_2;
    QLabel *PixmapBin;
    QLabel *TextLabel1;
    QLCDNumber *LCDmax;
    QPushButton *BtnColor;
    QPushButton *BtnPrevious;
    QLCDNumber *LCDindex;
    QPushButton *BtnNext;
    QLabel *TxtBin;
    QWidget *tab_3;
    FrameListView *ListView1;
    QLabel *TextLabel1_2;
    QPlainTextEdit *TextView1;
    QLabel *TextLabel2;
    QLabel *PixmapBinMini;
    QWidget *tab_4;
    // A QGroupBox draws the frame and title but gives its buttons no numbers, hence the separate
    // QButtonGroup below.
    QGroupBox *ButtonGroup1;
    QButtonGroup *ButtonGroup1Ids; // numbers the three radio buttons 0, 1, 2 for clicked(int)
    QRadioButton *BtnPICasm;
    QRadioButton *BtnPICc;
    QRadioButton *BtnPerso;
    QLabel *TextLabel1_4;
    QLabel *PixmapBinMini2;
    QGroupBox *GroupBox2;
    QLabel *TextLabel1_3;
    QLineEdit *LineComment;
    QLabel *TextLabel8;
    QLineEdit *LineDebutTab;
    QLabel *TextLabel9;
    QLineEdit *LineFinTab;
    QLabel *TextLabel5;
    QLineEdit *LineDebutLigne;
    QLabel *TextLabel2_2;
    QLineEdit *LineDebutHexa;
    QLabel *TextLabel3;
    QLineEdit *LineSeparateur;
    QLabel *TextLabel4;
    QSlider *Slider1;
    QLCDNumber *LCDNumber3;
    QLabel *TextLabel6;
    QPushButton *BtnExport;
    QPushButton *BtnExportCopie;
    QGroupBox *GroupBox1;
    QPushButton *BtnLoadBmp;
    QPushButton *btnSaveBin;
    QPushButton *btnLoadBin;
    QPushButton *btnSaveBmp;

public slots:
    virtual void colorClick();
    virtual void exportChanged(int);
    virtual void exportClick();
    virtual void itemClick(int, QTreeWidgetItem *, const QPoint &, int);
    virtual void loadBinClick();
    virtual void loadBmpClick();
    virtual void menuAboutMe();
    virtual void menuAboutQt();
    virtual void menuCopyBin();
    virtual void menuCopyBmp();
    virtual void exportCopieClick();
    virtual void nextClick();
    virtual void previousClick();
    virtual void saveBinClick();
    virtual void saveBmpClick();
    virtual void styleCDE();
    virtual void styleMotif();
    virtual void styleMotifPlus();
    virtual void stylePlatinum();
    virtual void styleWindows();
    virtual void tabChanged();

protected:
    QGridLayout *mainDialogBaseLayout;
    QGridLayout *tabLayout;
    QVBoxLayout *bitmapPageBox;
    QGridLayout *tabLayout_2;
    QVBoxLayout *binaryPageBox;
    QHBoxLayout *binaryControlsBox;
    QGridLayout *tabLayout_3;
    QHBoxLayout *contentPageBox;
    QVBoxLayout *hexDumpBox;
    QVBoxLayout *miniPreviewBox;
    QGridLayout *tabLayout_4;
    QVBoxLayout *ButtonGroup1Layout;
    QGridLayout *GroupBox2Layout;
    QHBoxLayout *exportButtonsBox;
    QHBoxLayout *GroupBox1Layout;
};
