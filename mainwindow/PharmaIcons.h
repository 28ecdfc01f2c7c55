#pragma once

#include <QIcon>
#include <QString>

namespace mainwindow {

// The pictures of the main window's image list, drawn by the program: the
// tree's images by key ("CommOn", "AllPatients", "Patient", "UnitDose",
// "AllStations", "Station", "Peso", "PesoCancelled", "TrashEmpty") and the
// toolbar's buttons by index.  An unknown key gives an empty icon.
QIcon TreeImage(const QString& key);
QIcon ToolbarImage(int index);

}  // namespace mainwindow
