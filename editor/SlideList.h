#pragma once
// The show's list operations with the descriptions that travel with the slides. Each keeps
// the order the commands give one step at a time, in linear (or n log n) time, so that a show
// of 30,000 slides stays quick. Descriptions live in gSlideDescription, index = slide.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace slidelist {

// The most slides a show may hold: the most the reader loads.
constexpr int MaxSlides = 30000;

// k empty descriptions open at position at of a show of n slides (later ones move down).
void insertDescriptions(int at, int k, int n);
// The descriptions of these rows (ascending, distinct) go; later ones move up, the freed
// tail ends empty. n is the count before the removal.
void removeDescriptions(const QList<int>& rows, int n);
// Descriptions 0..n-1 reversed.
void reverseDescriptions(int n);
// Applies a new order: position j takes what was at order[j] (descriptions 0..n-1).
void permuteDescriptions(const QList<int>& order);

// The order the shuffle gives for n >= 3 slides: for each position i from 0 to n-1 the slide
// at i is taken out and put back at Int((n-3) * u), u the next random value. order[j] is
// the old position of the slide that ends at j.
QList<int> shuffleOrder(int n, const std::function<float()>& random);

// "Zero slides (images) total...", "One slide (image) total..." or "1,234 slides (images) total...".
QString countCaption(int n);

// The folder part of a path: up to and including its last backslash ("" without one).
QString folderPart(const QString& path);
// The name part: after the last backslash.
QString namePart(const QString& path);

// A show's entries as the editor keeps them, given their spelling once, as the show is read:
// each as the player finds it (SlideEntryPath), a relative entry still relative to the show's
// folder when it lies below it, any other entry absolute; an entry that names nothing on a
// drive (a network path) as written. From then on the editor takes them exactly.
QStringList keptEntries(const QStringList& entries, const QString& showFolder);

} // namespace slidelist
