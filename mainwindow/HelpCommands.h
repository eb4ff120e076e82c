#pragma once
// The three web addresses of the Help menu and the caption of the maker's item. They are
// settings: keys of the settings file's section [Tessaly] that the program reads and never
// writes, so a distributor can point them elsewhere; missing or empty keys give the defaults.
#include <QString>

// Help > World Wide Web > Corvala Web Site (key WebSite).
QString ProductWebAddress();
// The maker's home page (key MainWebSite).
QString MakerWebAddress();
// The page that tells the newest version (key UpgradeWebSite).
QString UpgradeWebAddress();
// Caption of the maker's item (key MainWebSiteCaption); the maker's address by default.
QString MakerWebCaption();

inline const QString DefaultProductWebAddress = QStringLiteral("https://www.corvala.example/");
inline const QString DefaultMakerWebAddress = QStringLiteral("https://www.tessaly.example/");
inline const QString DefaultUpgradeWebAddress = QStringLiteral("https://www.corvala.example/version.html");
