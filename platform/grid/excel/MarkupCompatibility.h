// Markup compatibility (mc:AlternateContent) in the parts of an OOXML package. A writer may
// give an element in several forms: Choices, each for readers that understand the namespaces its
// Requires names, and a Fallback for every other reader. This reader knows the base format's
// namespaces alone, so it takes the first Choice that requires no more than those, or else the
// Fallback, or else nothing, as the format asks of such a reader.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace grid::excel {

// The part (UTF-8) with each mc:AlternateContent replaced by the content of the branch taken,
// nested ones too; the namespaces the branch's content took from the elements dropped around it
// are declared on that content. A part that ends early has the elements it closed replaced.
QByteArray withoutAlternateContent(const QByteArray &xml);

// Whether a reader of the base format takes a Choice whose Requires is needed (prefixes apart by
// white space): when each prefix stands for one of the base format's namespaces (ECMA-376's, in
// the transitional or the strict form), as namespaceOf gives them.
bool baseFormatChoice(const QString &needed, const std::function<QString(const QString &prefix)> &namespaceOf);

} // namespace grid::excel
