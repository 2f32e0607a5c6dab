#include "NamedTexts.h"

#include <string>

namespace vt {
namespace {

template <class Texts>
struct Member {
    const char* name;
    std::string Texts::*field;
};

const Member<SummaryTexts> SummaryMembers[] = {
    {"FileName", &SummaryTexts::FileName}, {"PlaceName", &SummaryTexts::PlaceName}, {"Min", &SummaryTexts::Min},
    {"Max", &SummaryTexts::Max}, {"DisName", &SummaryTexts::DisName}, {"KmName", &SummaryTexts::KmName},
    {"AccName", &SummaryTexts::AccName}, {"MetreName", &SummaryTexts::MetreName}, {"NoName", &SummaryTexts::NoName},
    {"LeftOutStep", &SummaryTexts::LeftOutStep}, {"LeftOutSteps", &SummaryTexts::LeftOutSteps},
};

const Member<ProblemTexts> ProblemMembers[] = {
    {"Unreadable", &ProblemTexts::Unreadable}, {"EmptyFile", &ProblemTexts::EmptyFile},
    {"NotXml", &ProblemTexts::NotXml}, {"UnknownEncoding", &ProblemTexts::UnknownEncoding},
    {"Damaged", &ProblemTexts::Damaged}, {"NothingShown", &ProblemTexts::NothingShown},
    {"OnePointShown", &ProblemTexts::OnePointShown}, {"PointsShown", &ProblemTexts::PointsShown},
    {"DamagedWhole", &ProblemTexts::DamagedWhole}, {"NothingRead", &ProblemTexts::NothingRead},
    {"OnePointRead", &ProblemTexts::OnePointRead}, {"PointsRead", &ProblemTexts::PointsRead},
    {"OneSkipped", &ProblemTexts::OneSkipped}, {"Skipped", &ProblemTexts::Skipped},
    {"FirstSkipped", &ProblemTexts::FirstSkipped},
    {"Refused", &ProblemTexts::Refused}, {"Where", &ProblemTexts::Where},
    {"AtByte", &ProblemTexts::AtByte}, {"MayBeDamaged", &ProblemTexts::MayBeDamaged},
};

const Member<FigureTexts> FigureMembers[] = {
    {"StartLine", &FigureTexts::StartLine}, {"TimeLine", &FigureTexts::TimeLine},
    {"SpeedLine", &FigureTexts::SpeedLine}, {"AverageSpeedLine", &FigureTexts::AverageSpeedLine},
    {"HeartRateLine", &FigureTexts::HeartRateLine}, {"CadenceLine", &FigureTexts::CadenceLine},
    {"PowerLine", &FigureTexts::PowerLine}, {"TemperatureLine", &FigureTexts::TemperatureLine},
    {"AscentLine", &FigureTexts::AscentLine}, {"StretchRowsLine", &FigureTexts::StretchRowsLine},
    {"StretchLengthLine", &FigureTexts::StretchLengthLine}, {"StretchHeightLine", &FigureTexts::StretchHeightLine},
    {"GradeLine", &FigureTexts::GradeLine}, {"SteepestGradeLine", &FigureTexts::SteepestGradeLine},
};

// The window's own texts; "%1", "%2" are what it fills in.
const std::pair<const char*, const char*> WindowMembers[] = {
    {"NoHeightInformation", "No Height Information"},
    {"NoInternet", "N O    I N T E R N E T"},
    {"LatPrefix", "Lat: "},
    {"LngPrefix", "Lng: "},
    {"NoPoints", "%1 holds no points in section %2."},
    {"NoSection", "%1 holds no track, route or line."},
    {"NotANumber", "'%1' is not a valid floating point value"},
    {"CouldNotSave", "Could not save %1: %2"},
    {"NoSuchFolder", "the folder does not exist"},
    {"NameTooLong", "the name is too long"},
    {"NoPermission", "there is no permission to write there"},
    {"ReadOnlyDisk", "the disk is read-only"},
    {"IsAFolder", "it is a folder"},
    {"DiskFull", "the disk is full"},
    {"UnableToWrite", "Unable to write to %1"},
    {"SameFile", "%1 is the track file itself"},
    {"NoSectionToSave", "%1 holds no section %2"},
    {"NoCoordinates", "Section %2 of %1 holds no coordinates"},
    {"OpenTitle", "Open"},
    {"SaveTitle", "Save As CSV"},
    {"TrackFiles", "Tracks"},
    {"CsvFiles", "CSV file"},
    {"AllFiles", "All Files"},
    {"NeedsGoogleMaps", "Needs Google Maps"},
    {"GoogleNeedsKey", "Needs a Google Maps API key: ApiKey in section [Map] of the settings file %1"},
    {"MapNotLoaded", "The map could not be loaded: %1"},
    {"GoogleNotLoaded", "Google Maps could not be loaded, OpenStreetMap is shown: %1"},
    {"StartPoint", "Start Point"},
    {"OpenMapTitle", "Open Map File"},
    {"MapFiles", "MBTiles maps"},
    {"Unavailable", "%1 (unavailable)"},
    {"TilesOffline", "Map tiles: offline, showing the tiles seen before"},
    {"TilesRefused", "Map tiles: %1 refused them (HTTP %2)"},
    {"AboutTitle", "About"},
    {"SettingsFile", "Settings file:"},
    {"HelpHint", "Help"},
    {"ProgramVersion", "program ver  "},
    {"Ok", "OK"},
    {"HeartRateRange", "The equations are meant for heart rates of about 90–150 bpm."},
};

template <class Texts, std::size_t N>
Texts filled(const Member<Texts> (&members)[N], const NamedTexts& named)
{
    Texts texts;
    for (const auto& [name, field] : members)
        texts.*field = named.text(name).toStdString();
    return texts;
}

} // namespace

NamedTexts::NamedTexts(QHash<QString, QString> translations)
    : m_translations(std::move(translations))
{
}

QStringList NamedTexts::names()
{
    QStringList all;
    for (const auto& member : SummaryMembers)
        all.append(QLatin1String(member.name));
    for (const auto& member : ProblemMembers)
        all.append(QLatin1String(member.name));
    for (const auto& member : FigureMembers)
        all.append(QLatin1String(member.name));
    for (const auto& member : WindowMembers)
        all.append(QLatin1String(member.first));
    return all;
}

QString NamedTexts::builtIn(const QString& name)
{
    static const SummaryTexts summary;
    static const ProblemTexts problems;
    static const FigureTexts figures;
    for (const auto& [member, field] : SummaryMembers)
        if (name == QLatin1String(member))
            return QString::fromStdString(summary.*field);
    for (const auto& [member, field] : ProblemMembers)
        if (name == QLatin1String(member))
            return QString::fromStdString(problems.*field);
    for (const auto& [member, field] : FigureMembers)
        if (name == QLatin1String(member))
            return QString::fromStdString(figures.*field);
    for (const auto& [member, english] : WindowMembers)
        if (name == QLatin1String(member))
            return QString::fromUtf8(english);
    return {};
}

QString NamedTexts::text(const char* name) const
{
    const QString key = QLatin1String(name);
    const auto found = m_translations.constFind(key);
    return found != m_translations.cend() ? *found : builtIn(key);
}

SummaryTexts NamedTexts::summaryTexts() const { return filled(SummaryMembers, *this); }

ProblemTexts NamedTexts::problemTexts() const { return filled(ProblemMembers, *this); }

FigureTexts NamedTexts::figureTexts() const { return filled(FigureMembers, *this); }

} // namespace vt
