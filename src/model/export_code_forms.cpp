// The export text in C++, C#, JavaScript, Lua, Python and GDScript: the same cells, sequences,
// helpers and sheet parameters as the Dart form, each in its language's own idiom and complete as
// it stands.
#include "model/export_code_parts.h"

#include "model/sequence_identifiers.h"
#include "model/text_lines.h"

#include <QStringList>

namespace tavrel {

namespace {

// Seventy-six "=" characters. After the comment mark and a space they form the two rules around
// the SHEET PARAMETERS heading.
const QString kRule = QString(76, QLatin1Char('='));

using Lines = TextLines;

// Writes decimal numbers in list order. An empty list gives an empty string, so an empty sequence
// is written as an empty literal such as "{}" in C++ or "[]" in Python.
QString joined(const std::vector<std::int64_t>& indices, const QString& separator) {
    QStringList parts;
    for (const std::int64_t i : indices) {
        parts << QString::number(i);
    }
    return parts.join(separator);
}

QString indexList(const std::vector<std::int64_t>& indices) {
    return joined(indices, QStringLiteral(", "));
}

/// The header lines, each behind the comment mark, and an empty line.
void writeHeader(Lines& out, const ExportCodeParts& p, const QString& mark) {
    // Each header line becomes one line comment (mark, one space, text), and an empty line
    // separates the header from the code.
    for (const QString& line : p.header) {
        out << mark + QLatin1Char(' ') + line;
    }
    out << QString();
}

/// The sheet parameters behind the comment mark, under a ruled heading.
void writeSummary(Lines& out, const ExportCodeParts& p, const QString& mark) {
    // The block starts with an empty line and is appended after all code in every form, so the
    // sheet parameters always end the file as comments.
    out << QString() << mark + QLatin1Char(' ') + kRule
        << mark + QStringLiteral(" SHEET PARAMETERS") << mark + QLatin1Char(' ') + kRule;
    for (const QString& line : p.summary) {
        out << mark + QLatin1Char(' ') + line;
    }
}

// The sequence name is user text placed inside a line comment, so the whole sentence goes through
// commentSafe before any form adds its mark.
QString exampleComment(const ExportCodeParts::Sequence& s) {
    return commentSafe(QStringLiteral("Example: Animate \"%1\" sequence (frames %2)")
                           .arg(s.name, indexList(s.frames)));
}

// Lowercasing the upper snake form keeps the same word breaks, so a Python or GDScript function
// name lines up with the constant it returns.
QString snakeCase(const QString& camel) {
    return upperSnakeCase(camel).toLower();
}

} // namespace

// The C++ form is one header in which namespace-scope inline const variables, which need C++17,
// hold the rectangles and sequences. getFrame uses at(), so a bad index throws std::out_of_range.
// getSequence converts each int to std::size_t first, so a negative index becomes a huge one and
// at() throws as well.
QString cppExportText(const ExportCodeParts& p) {
    Lines out;
    writeHeader(out, p, QStringLiteral("//"));
    out << QStringLiteral("#pragma once") << QString() << QStringLiteral("#include <cstddef>")
        << QStringLiteral("#include <string_view>") << QStringLiteral("#include <vector>")
        << QString() << QStringLiteral("namespace sprite_sheet {") << QString();
    out << QStringLiteral("struct Rect {") << QStringLiteral("    int x;")
        << QStringLiteral("    int y;") << QStringLiteral("    int width;")
        << QStringLiteral("    int height;") << QStringLiteral("};") << QString();
    out << QStringLiteral("struct Sequence {") << QStringLiteral("    std::string_view name;")
        << QStringLiteral("    std::vector<int> frames;") << QStringLiteral("};") << QString();
    // framesComment sits directly above the frames list in every form.
    out << QStringLiteral("// ") + p.framesComment
        << QStringLiteral("inline const std::vector<Rect> frames = {");
    // Writes one brace-initialised Rect per cell in the order of p.rects; getFrame's index counts
    // positions in that order.
    for (const auto& r : p.rects) {
        out << QStringLiteral("    {%1, %2, %3, %4},").arg(r.x).arg(r.y).arg(r.w).arg(r.h);
    }
    out << QStringLiteral("};") << QString();
    // The named vectors are declared before the sequences list because its entries name them. The
    // list itself is written even when there are no sequences, so callers can always use it.
    if (!p.sequences.empty()) {
        out << QStringLiteral("// Named animation sequences");
        for (const auto& s : p.sequences) {
            out << QStringLiteral("inline const std::vector<int> %1 = {%2};")
                       .arg(s.identifier, indexList(s.frames));
        }
        out << QString();
    }
    out << QStringLiteral("// Every sequence with its name, in order")
        << QStringLiteral("inline const std::vector<Sequence> sequences = {");
    for (const auto& s : p.sequences) {
        // The name becomes a string literal for the string_view member. The identifier refers to
        // the vector declared above, and the entry's vector is initialised as a copy of it.
        out << QStringLiteral("    {%1, %2},").arg(quotedLiteral(s.name), s.identifier);
    }
    out << QStringLiteral("};") << QString();
    out << QStringLiteral("// Get a specific frame by index")
        << QStringLiteral("inline const Rect& getFrame(std::size_t index) { return "
                          "frames.at(index); }")
        << QString() << QStringLiteral("// Get the rectangles of a sequence's frames, in order")
        << QStringLiteral("inline std::vector<Rect> getSequence(const std::vector<int>& indices) {")
        << QStringLiteral("    std::vector<Rect> rects;")
        << QStringLiteral("    rects.reserve(indices.size());")
        << QStringLiteral("    for (const int i : indices) {")
        << QStringLiteral("        rects.push_back(frames.at(static_cast<std::size_t>(i)));")
        << QStringLiteral("    }") << QStringLiteral("    return rects;") << QStringLiteral("}");
    if (p.example) {
        // The example function puts the PascalCase identifier after "get" and simply forwards the
        // named vector to getSequence.
        out << QString() << QStringLiteral("// ") + exampleComment(*p.example)
            << QStringLiteral("inline std::vector<Rect> get%1Frames() { return getSequence(%2); }")
                   .arg(pascalCase(p.example->identifier), p.example->identifier);
    }
    // The namespace is closed before the summary, so the parameter comments follow the closing
    // brace.
    out << QString() << QStringLiteral("} // namespace sprite_sheet");
    writeSummary(out, p, QStringLiteral("//"));
    return out.text();
}

// The C# form is a single static class with a readonly Rect struct and a Sequence class. The named
// arrays become public static readonly fields named in PascalCase. GetFrame indexes the array
// directly, so an out-of-range index throws IndexOutOfRangeException.
QString csharpExportText(const ExportCodeParts& p) {
    Lines out;
    writeHeader(out, p, QStringLiteral("//"));
    out << QStringLiteral("using System.Collections.Generic;") << QString()
        << QStringLiteral("public static class SpriteSheet") << QStringLiteral("{");
    out << QStringLiteral("    public struct Rect") << QStringLiteral("    {")
        << QStringLiteral("        public readonly int X;")
        << QStringLiteral("        public readonly int Y;")
        << QStringLiteral("        public readonly int Width;")
        << QStringLiteral("        public readonly int Height;") << QString()
        << QStringLiteral("        public Rect(int x, int y, int width, int height)")
        << QStringLiteral("        {") << QStringLiteral("            X = x;")
        << QStringLiteral("            Y = y;") << QStringLiteral("            Width = width;")
        << QStringLiteral("            Height = height;") << QStringLiteral("        }")
        << QStringLiteral("    }") << QString();
    out << QStringLiteral("    public sealed class Sequence") << QStringLiteral("    {")
        << QStringLiteral("        public readonly string Name;")
        << QStringLiteral("        public readonly int[] Frames;") << QString()
        << QStringLiteral("        public Sequence(string name, int[] frames)")
        << QStringLiteral("        {") << QStringLiteral("            Name = name;")
        << QStringLiteral("            Frames = frames;") << QStringLiteral("        }")
        << QStringLiteral("    }") << QString();
    out << QStringLiteral("    // ") + p.framesComment
        << QStringLiteral("    public static readonly Rect[] Frames =") << QStringLiteral("    {");
    for (const auto& r : p.rects) {
        out << QStringLiteral("        new Rect(%1, %2, %3, %4),")
                   .arg(r.x)
                   .arg(r.y)
                   .arg(r.w)
                   .arg(r.h);
    }
    out << QStringLiteral("    };") << QString();
    if (!p.sequences.empty()) {
        out << QStringLiteral("    // Named animation sequences");
        for (const auto& s : p.sequences) {
            // The same pascalCase call names the field here and in the Sequences entries below, so
            // the references match. Each Sequence then holds the same array object as its field.
            out << QStringLiteral("    public static readonly int[] %1 = { %2 };")
                       .arg(pascalCase(s.identifier), indexList(s.frames));
        }
        out << QString();
    }
    out << QStringLiteral("    // Every sequence with its name, in order")
        << QStringLiteral("    public static readonly Sequence[] Sequences =")
        << QStringLiteral("    {");
    for (const auto& s : p.sequences) {
        out << QStringLiteral("        new Sequence(%1, %2),")
                   .arg(quotedLiteral(s.name), pascalCase(s.identifier));
    }
    out << QStringLiteral("    };") << QString();
    out << QStringLiteral("    // Get a specific frame by index")
        << QStringLiteral("    public static Rect GetFrame(int index) => Frames[index];")
        << QString() << QStringLiteral("    // Get the rectangles of a sequence's frames, in order")
        << QStringLiteral("    public static List<Rect> GetSequence(int[] indices)")
        << QStringLiteral("    {")
        << QStringLiteral("        var rects = new List<Rect>(indices.Length);")
        << QStringLiteral("        foreach (int i in indices)") << QStringLiteral("        {")
        << QStringLiteral("            rects.Add(Frames[i]);") << QStringLiteral("        }")
        << QStringLiteral("        return rects;") << QStringLiteral("    }");
    if (p.example) {
        const QString name = pascalCase(p.example->identifier);
        // "%1" appears twice in one template, and arg fills every occurrence of the lowest marker,
        // so the method name and the field it passes both get the same name.
        out << QString() << QStringLiteral("    // ") + exampleComment(*p.example)
            << QStringLiteral("    public static List<Rect> Get%1Frames() => GetSequence(%1);")
                   .arg(name);
    }
    // The static class closes here, and the summary comments follow it at file level.
    out << QStringLiteral("}");
    writeSummary(out, p, QStringLiteral("//"));
    return out.text();
}

// The JavaScript form uses no module syntax: top-level constants and functions are gathered into a
// SpriteSheet object. That object is assigned to module.exports only where a CommonJS module
// object exists, so the same text also loads as a plain script.
QString javascriptExportText(const ExportCodeParts& p) {
    Lines out;
    writeHeader(out, p, QStringLiteral("//"));
    out << QStringLiteral("\"use strict\";") << QString();
    out << QStringLiteral("// ") + p.framesComment << QStringLiteral("const frames = [");
    for (const auto& r : p.rects) {
        out << QStringLiteral("  { x: %1, y: %2, width: %3, height: %4 },")
                   .arg(r.x)
                   .arg(r.y)
                   .arg(r.w)
                   .arg(r.h);
    }
    out << QStringLiteral("];") << QString();
    if (!p.sequences.empty()) {
        out << QStringLiteral("// Named animation sequences");
        for (const auto& s : p.sequences) {
            // Each sequence is a top-level const named by its identifier, which the sequences
            // entries and the export list both reuse.
            out << QStringLiteral("const %1 = [%2];").arg(s.identifier, indexList(s.frames));
        }
        out << QString();
    }
    out << QStringLiteral("// Every sequence with its name, in order")
        << QStringLiteral("const sequences = [");
    for (const auto& s : p.sequences) {
        out << QStringLiteral("  { name: %1, frames: %2 },")
                   .arg(quotedLiteral(s.name), s.identifier);
    }
    out << QStringLiteral("];") << QString();
    out << QStringLiteral("// Get a specific frame by index")
        << QStringLiteral("function getFrame(index) {") << QStringLiteral("  return frames[index];")
        << QStringLiteral("}") << QString()
        << QStringLiteral("// Get the rectangles of a sequence's frames, in order")
        << QStringLiteral("function getSequence(indices) {")
        << QStringLiteral("  return indices.map((i) => frames[i]);") << QStringLiteral("}");
    // The export list follows the order of definition: frames, sequences, each named sequence, the
    // two helpers, then the example function if any. That way every top-level name written here
    // becomes a member of SpriteSheet.
    QStringList exported = {QStringLiteral("frames"), QStringLiteral("sequences")};
    for (const auto& s : p.sequences) {
        exported << s.identifier;
    }
    exported << QStringLiteral("getFrame") << QStringLiteral("getSequence");
    if (p.example) {
        // The name is built once and used both for the function and for its export entry, so the
        // two cannot differ.
        const QString name = QStringLiteral("get%1Frames").arg(pascalCase(p.example->identifier));
        out << QString() << QStringLiteral("// ") + exampleComment(*p.example)
            << QStringLiteral("function %1() {").arg(name)
            << QStringLiteral("  return getSequence(%1);").arg(p.example->identifier)
            << QStringLiteral("}");
        exported << name;
    }
    out << QString() << QStringLiteral("const SpriteSheet = {");
    for (const QString& name : exported) {
        // Each line is a shorthand property: "name," puts the binding of the same name into the
        // object.
        out << QStringLiteral("  ") + name + QLatin1Char(',');
    }
    out << QStringLiteral("};") << QString()
        << QStringLiteral("if (typeof module !== \"undefined\" && module.exports) {")
        << QStringLiteral("  module.exports = SpriteSheet;") << QStringLiteral("}");
    writeSummary(out, p, QStringLiteral("//"));
    return out.text();
}

// Lua tables are indexed from 1 while sequences hold indices from 0, so getFrame adds 1 and index
// 0 reads frames[1]. getSequence goes through getFrame, so the shift happens in one place only.
QString luaExportText(const ExportCodeParts& p) {
    Lines out;
    writeHeader(out, p, QStringLiteral("--"));
    out << QStringLiteral("local SpriteSheet = {}") << QString();
    out << QStringLiteral("-- ") + p.framesComment
        << QStringLiteral("-- Frames are numbered from 0, as in the sequences: use getFrame.")
        << QStringLiteral("SpriteSheet.frames = {");
    for (const auto& r : p.rects) {
        out << QStringLiteral("  { x = %1, y = %2, width = %3, height = %4 },")
                   .arg(r.x)
                   .arg(r.y)
                   .arg(r.w)
                   .arg(r.h);
    }
    out << QStringLiteral("}") << QString();
    if (!p.sequences.empty()) {
        out << QStringLiteral("-- Named animation sequences");
        for (const auto& s : p.sequences) {
            // Sequences are fields of the SpriteSheet table, and the sequences entries point at
            // those same tables through SpriteSheet.identifier.
            out << QStringLiteral("SpriteSheet.%1 = { %2 }").arg(s.identifier, indexList(s.frames));
        }
        out << QString();
    }
    out << QStringLiteral("-- Every sequence with its name, in order")
        << QStringLiteral("SpriteSheet.sequences = {");
    for (const auto& s : p.sequences) {
        out << QStringLiteral("  { name = %1, frames = SpriteSheet.%2 },")
                   .arg(quotedLiteral(s.name), s.identifier);
    }
    out << QStringLiteral("}") << QString();
    out << QStringLiteral("-- Get a specific frame by index (from 0)")
        << QStringLiteral("function SpriteSheet.getFrame(index)")
        << QStringLiteral("  return SpriteSheet.frames[index + 1]") << QStringLiteral("end")
        << QString() << QStringLiteral("-- Get the rectangles of a sequence's frames, in order")
        << QStringLiteral("function SpriteSheet.getSequence(indices)")
        << QStringLiteral("  local rects = {}")
        << QStringLiteral("  for i, index in ipairs(indices) do")
        << QStringLiteral("    rects[i] = SpriteSheet.getFrame(index)") << QStringLiteral("  end")
        << QStringLiteral("  return rects") << QStringLiteral("end");
    if (p.example) {
        // The example returns getSequence of the field, so its rectangles also come through the
        // shifted getFrame.
        out << QString() << QStringLiteral("-- ") + exampleComment(*p.example)
            << QStringLiteral("function SpriteSheet.get%1Frames()")
                   .arg(pascalCase(p.example->identifier))
            << QStringLiteral("  return SpriteSheet.getSequence(SpriteSheet.%1)")
                   .arg(p.example->identifier)
            << QStringLiteral("end");
    }
    // The module returns its table for require. Only comments follow it, which Lua allows after
    // the final return.
    out << QString() << QStringLiteral("return SpriteSheet");
    writeSummary(out, p, QStringLiteral("--"));
    return out.text();
}

// The Python form uses typing annotations and a NamedTuple Rect, with two empty lines between
// top-level definitions in the usual Python style. The named lists become module constants in
// upper snake case, which SEQUENCES pairs with the quoted names.
QString pythonExportText(const ExportCodeParts& p) {
    Lines out;
    writeHeader(out, p, QStringLiteral("#"));
    out << QStringLiteral("from typing import List, NamedTuple, Tuple") << QString() << QString()
        << QStringLiteral("class Rect(NamedTuple):") << QStringLiteral("    x: int")
        << QStringLiteral("    y: int") << QStringLiteral("    width: int")
        << QStringLiteral("    height: int") << QString() << QString();
    out << QStringLiteral("# ") + p.framesComment << QStringLiteral("FRAMES: List[Rect] = [");
    for (const auto& r : p.rects) {
        out << QStringLiteral("    Rect(%1, %2, %3, %4),").arg(r.x).arg(r.y).arg(r.w).arg(r.h);
    }
    out << QStringLiteral("]") << QString();
    // The named lists come before SEQUENCES because its tuples refer to them by name, and each
    // name must be bound before that module-level list is evaluated.
    if (!p.sequences.empty()) {
        out << QStringLiteral("# Named animation sequences");
        for (const auto& s : p.sequences) {
            out << QStringLiteral("%1: List[int] = [%2]")
                       .arg(upperSnakeCase(s.identifier), indexList(s.frames));
        }
        out << QString();
    }
    out << QStringLiteral("# Every sequence with its name, in order")
        << QStringLiteral("SEQUENCES: List[Tuple[str, List[int]]] = [");
    for (const auto& s : p.sequences) {
        out << QStringLiteral("    (%1, %2),")
                   .arg(quotedLiteral(s.name), upperSnakeCase(s.identifier));
    }
    out << QStringLiteral("]") << QString() << QString();
    out << QStringLiteral("def get_frame(index: int) -> Rect:")
        << QStringLiteral("    \"\"\"Get a specific frame by index.\"\"\"")
        << QStringLiteral("    return FRAMES[index]") << QString() << QString()
        << QStringLiteral("def get_sequence(indices: List[int]) -> List[Rect]:")
        << QStringLiteral("    \"\"\"Get the rectangles of a sequence's frames, in order.\"\"\"")
        << QStringLiteral("    return [FRAMES[i] for i in indices]");
    if (p.example) {
        // The function takes the lower snake name, and the constant it passes takes the upper
        // snake name of the same identifier.
        out << QString() << QString() << QStringLiteral("# ") + exampleComment(*p.example)
            << QStringLiteral("def get_%1_frames() -> List[Rect]:")
                   .arg(snakeCase(p.example->identifier))
            << QStringLiteral("    return get_sequence(%1)")
                   .arg(upperSnakeCase(p.example->identifier));
    }
    writeSummary(out, p, QStringLiteral("#"));
    return out.text();
}

// The GDScript form uses tab indentation, a constant array of Rect2 values and static functions.
// The named lists become upper snake constants, and SEQUENCES holds one dictionary per sequence
// with the keys "name" and "frames".
QString gdscriptExportText(const ExportCodeParts& p) {
    Lines out;
    writeHeader(out, p, QStringLiteral("#"));
    out << QStringLiteral("# ") + p.framesComment << QStringLiteral("const FRAMES = [");
    for (const auto& r : p.rects) {
        out << QStringLiteral("\tRect2(%1, %2, %3, %4),").arg(r.x).arg(r.y).arg(r.w).arg(r.h);
    }
    out << QStringLiteral("]") << QString();
    if (!p.sequences.empty()) {
        out << QStringLiteral("# Named animation sequences");
        for (const auto& s : p.sequences) {
            // The same upperSnakeCase call names the constant here and in the SEQUENCES entries
            // below, so each entry refers to the array above.
            out << QStringLiteral("const %1 = [%2]")
                       .arg(upperSnakeCase(s.identifier), indexList(s.frames));
        }
        out << QString();
    }
    out << QStringLiteral("# Every sequence with its name, in order")
        << QStringLiteral("const SEQUENCES = [");
    for (const auto& s : p.sequences) {
        out << QStringLiteral("\t{\"name\": %1, \"frames\": %2},")
                   .arg(quotedLiteral(s.name), upperSnakeCase(s.identifier));
    }
    out << QStringLiteral("]") << QString() << QString();
    // get_sequence builds its result with a plain loop over the indices, reading each rectangle
    // from FRAMES.
    out << QStringLiteral("# Get a specific frame by index")
        << QStringLiteral("static func get_frame(index: int) -> Rect2:")
        << QStringLiteral("\treturn FRAMES[index]") << QString() << QString()
        << QStringLiteral("# Get the rectangles of a sequence's frames, in order")
        << QStringLiteral("static func get_sequence(indices: Array) -> Array:")
        << QStringLiteral("\tvar rects = []") << QStringLiteral("\tfor i in indices:")
        << QStringLiteral("\t\trects.append(FRAMES[i])") << QStringLiteral("\treturn rects");
    if (p.example) {
        // As in the Python form, the function takes the lower snake name and passes the upper
        // snake constant.
        out << QString() << QString() << QStringLiteral("# ") + exampleComment(*p.example)
            << QStringLiteral("static func get_%1_frames() -> Array:")
                   .arg(snakeCase(p.example->identifier))
            << QStringLiteral("\treturn get_sequence(%1)")
                   .arg(upperSnakeCase(p.example->identifier));
    }
    // The summary comments end the file after the last function.
    writeSummary(out, p, QStringLiteral("#"));
    return out.text();
}

} // namespace tavrel
