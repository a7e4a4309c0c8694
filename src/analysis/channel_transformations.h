// The linear and two-channel transformations (Linear Transformation, Data Transformation, Re-orientate
// Graph) and the enlargement of the X-Y views 21 and 22.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_mode.h"
#include "state/command_ids.h"

struct DocumentData;
struct ProgramState;

// The enlarged figure: codes of the X and Y channels, the centre's codes as the cross, samples [first, count).
struct EnlargedTrace {
    std::vector<int16_t> x, y;
    int xChannel = 0, yChannel = 0;
    int crossX = 0, crossY = 0;
    int first = 0, count = 0;
};

// What the transformations ask of the user and the view.
class TransformQuestions {
public:
    virtual ~TransformQuestions() = default;
    struct Linear {
        double a = 1, b = 0;
        std::string aText = "1", bText = "0";  // as typed
    };
    // "Clineart" and "CReOrient"; nothing after Cancel.
    virtual std::optional<Linear> AskLinearTransformation() = 0;
    virtual std::optional<Linear> AskReorientation() = 0;
    // "Cdatatransformation": 0-based selections; nothing unless OK.
    struct Combination {
        int a = 0, b = 0, result = 0, operation = 0;
    };
    virtual std::optional<Combination> AskCombination() = 0;
    // "Transformation" (CSelReoriCh): channel 1 to 4, 0 after Cancel.
    virtual int AskReorientationChannel() = 0;
    // "Enlargement...": factor and centre; nothing after Cancel.
    struct Enlargement {
        double factor = 1, centreX = 0, centreY = 0;
    };
    virtual std::optional<Enlargement> AskEnlargement() = 0;
    // Draws the enlarged figure over the view after its repaint.
    virtual void DrawEnlargedXYTrace(const EnlargedTrace& trace) = 0;
};

// y = A x + B of source row (1 or 2) into destination row (1 or 2); false, after a message, when a value
// is out of reach (nothing is written then).
bool ApplyLinearTransformation(ProgramState& state, DocumentData& document, AnalysisHost& host, int sourceRow,
                               int destinationRow, double a, double b, const std::string& aText,
                               const std::string& bText);
// Row A op row B (rows 1 to 5; 0 "+", 1 "-", 2 "*", 3 "/") into the result row over the selected window;
// false, after a message, when refused (a zero divisor, a result the channel cannot hold).
bool CombineChannels(ProgramState& state, DocumentData& document, AnalysisHost& host, int rowA, int rowB, int resultRow,
                     int operation);
// The same over the given samples [start, end) (clamped to the record), e.g. the whole record.
bool CombineChannels(ProgramState& state, DocumentData& document, AnalysisHost& host, int rowA, int rowB, int resultRow,
                     int operation, SampleSpan window);

void OnLinearTransformation(ProgramState& state, DocumentData& document, AnalysisHost& host,
                            TransformQuestions& questions);
void OnDataTransformation(ProgramState& state, DocumentData& document, AnalysisHost& host,
                          TransformQuestions& questions);
void OnReorientateGraph(ProgramState& state, DocumentData& document, AnalysisHost& host, TransformQuestions& questions);

void OnEnlargement(ProgramState& state, DocumentData& document, AnalysisHost& host, TransformQuestions& questions);
// Widens the two channels' ranges to hold the figure scaled by factor about the centre and gives back
// the enlarged figure (the channels keep their values).
EnlargedTrace EnlargeXYView(ProgramState& state, DocumentData& document, AnalysisHost& host, double factor,
                            double centreX, double centreY);
