#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    leafline::paths::initialize(QCoreApplication::applicationDirPath());
    return 0;
}
