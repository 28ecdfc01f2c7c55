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
// The pictures of the pending-work strip: "Communication" (the
// returned-medicine button), "Package" (package requests).
QIcon IndicatorImage(const QString& key);

}  // namespace mainwindow
