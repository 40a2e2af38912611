#pragma once

namespace AssetGen {

class Package;

// Layouts of the root frame, logo, title and the menu screens.
class MenuLayouts {
public:
    static void write(Package* package);

private:
    // MenuLayouts.cpp: the frame, the opening screens and the login panels.
    static void writeFrame(Package* package);
    static void writeLogo(Package* package);
    static void writeTitle(Package* package);
    static void writeFirst(Package* package);
    static void writeNameCheck(Package* package);
    // MenuSelectLayouts.cpp: the select screen, its popups and the princess tile.
    static void writeSelect(Package* package);
    static void writeBuyCheck(Package* package);
    static void writeReview(Package* package);
    static void writePrincess(Package* package);
    // MenuRecordLayouts.cpp: result, best score, ranking, status and option.
    static void writeResult(Package* package);
    static void writeBestScore(Package* package);
    static void writeRanking(Package* package);
    static void writeRankingRow(Package* package);
    static void writeStatus(Package* package);
    static void writeStatusRow(Package* package);
    static void writeOption(Package* package);
};

}  // namespace AssetGen
