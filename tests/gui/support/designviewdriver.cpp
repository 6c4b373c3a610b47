/*
 * Test helpers that reach the design view through its widgets. One selects the earth view tab and
 * presses "newprotocol"; the other picks an array in the option bar's selector. Both process
 * pending events before looking up what was made or opened.
 */
#include "designviewdriver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "view/generationdialog.h"
#include "view/optionframe.h"
#include "view/visual.h"
#include "windowfixture.h"

Visual* makeProtocolFromScratch(WindowFixture& fixture)
{
    fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
    QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
    QCoreApplication::processEvents();
    return fixture.window->protocolView();
}

GenerationDialog* chooseArray(Visual* visual, const QString& array)
{
    QComboBox* selector = visual->optionBar()->arraySelector();
    selector->setCurrentIndex(selector->findText(array));
    // Setting the index does not emit textActivated, which Qt emits only when a user activates an
    // entry, so it is emitted by hand to reach the same handler a user's choice would.
    Q_EMIT selector->textActivated(array);
    QCoreApplication::processEvents();
    return visual->findChild<GenerationDialog*>();
}
