// The function calculator's evaluator: an equation over the logged channels, computed over whole
// channel arrays into a processed channel, with a small pool of scratch buffers.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class CalcStatus { Done, Empty, InvalidOperation, OperationError, NotEnoughBuffer };

// The message box text of a refused Apply: "Invalid Operation !", "Operation Error !" or
// "Not enough buffer !"; empty for Done and Empty.
const char* CalcStatusMessage(CalcStatus status);

// Buffer indexes 1 to 8 stand for the letters of the working text: the logged channels A, B, C, the
// processed channels D, E, F (CH4 to CH6) and the two spare buffers X and Y.
inline constexpr int kCalcBufferCount = 8;
inline constexpr int kCalcFirstScratch = 4;
inline constexpr int kCalcMaxNesting = 64;  // deeper parentheses are refused

class CalcEvaluator {
public:
    // --- What the dialog copies from the program before it runs ---
    int manualSampling = 0;   // a sample step counts 1 instead of 1 / rate in differentiation
    float sampleRate = 0;     // samples per second of the channels
    int sampleCount = 0;      // samples of every buffer that are processed
    int samplesPerBlock = 0;  // samples per channel in a fifth of a second
    // Per logged channel 1 to 3 (index 0 unused): smoothing on, sensor code, sensor kind, and whether
    // the equation may name it (its button is enabled and its buffer is there).
    std::array<int, 4> smoothing{};
    std::array<int, 4> sensorCode{};
    std::array<int, 4> sensorKind{};
    std::array<bool, 4> channelOffered{};
    // Range (physical units) and code scaling of buffers 1 to 8 (index 0 unused): code = value x scale + offset.
    std::array<double, 9> rangeMin{}, rangeMax{}, scale{}, offset{};
    std::array<int, 3> resultDone{};  // a result has been stored for CH4, CH5, CH6
    std::array<int, 5> bufferBusy{};  // scratch buffers D, E, F, X, Y in use
    int target = 0;                   // 0, 1, 2 = CH4, CH5, CH6
    // The eight buffers (index 0 unused); the logged channels are only read.
    std::array<std::span<int16_t>, 9> buffers{};

    // The dialog's opening state: scratch scalings 32767 and 0, no result, no buffer in use.
    void ResetForDialog();

    // Rewrites the equation and evaluates it into the target channel. On Done the target's buffer and
    // index hold the result and its flag is set; on any refusal the target keeps what it held.
    CalcStatus Apply(const std::string& equation);

    // One level of the evaluation of a working text, edited in place; nesting counts parenthesis levels.
    CalcStatus Evaluate(std::string& text, int nesting = 0);

    double SampleToValue(int16_t code, int index) const;
    int16_t ValueToSample(double value, int index) const;
    // Makes the index's range a displayable one and derives its scale and offset from it.
    void ScaleResult(int index);
    // Sliding least-squares slope over block length a with b side blocks, and the running trapezoid integral.
    CalcStatus Differentiate(int a, int b, int source, int destination);
    CalcStatus Integrate(int source, int destination);

    // Samples each operation processes: sampleCount, but never more than a buffer in use holds.
    size_t ProcessedCount() const;

private:
    struct Operand {
        bool valid = false;
        bool number = false;
        double value = 0;  // a number's value
        int index = 0;     // a buffer's index
        size_t start = 0;  // where it stands in the working text
        size_t end = 0;
    };

    // Lowest and highest value that is a number, and whether one is infinite. A value met again
    // changes nothing, so only the order in which values first appear matters.
    struct ResultRange {
        double lo = 99999.0;
        double hi = -99999.0;
        bool any = false;
        bool overflow = false;
        void Add(double v) {
            if (std::isnan(v)) return;
            if (std::isinf(v)) overflow = true;
            any = true;
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    };

    Operand ReadOperand(const std::string& text, size_t from) const;
    Operand OperandAt(const std::string& text, size_t at) const;
    CalcStatus FunctionPass(std::string& text);
    CalcStatus OperatorPass(std::string& text, const char* operators, bool signAtStart);
    CalcStatus ApplyFunction(char letter, const Operand& operand, std::string& token);
    CalcStatus ApplyOperator(char op, const Operand& left, const Operand& right, std::string& token);
    CalcStatus TakeBuffer(int& index);
    void LoadValues(int index, std::vector<double>& values) const;
    double CodeValue(int index, int16_t code) const;
    // The value of each of the 65536 codes of a buffer.
    void FillValueTable(int index, std::vector<double>& table) const;
    // Gives the destination a displayable range around the results' range.
    CalcStatus ScaleFromRange(int destination, const ResultRange& range);
    // Writes values into the destination with a range from the values themselves.
    CalcStatus StoreFromResults(int destination, const std::vector<double>& values);
    // A result that depends on one buffer's code alone is worked out once per code that occurs: the
    // codes in m_codes, their results in m_results, the destination codes in m_table.
    void CollectCodes(int index);
    CalcStatus StoreFromCodeResults(int source, int destination);
    void RewriteThroughTable(int source, int destination);
    // An operation on two buffers, sample by sample.
    CalcStatus CombineChannels(char op, int left, int right, int destination);
    void CopyBuffer(int source, int destination);
    CalcStatus FillConstant(double value, int destination);

    size_t m_count = 0;  // ProcessedCount() of the running Apply
    std::vector<double> m_values;
    std::vector<double> m_other;
    std::vector<uint8_t> m_seen;  // per code slot (code + 32768): met by the running CollectCodes
    std::vector<int16_t> m_codes;
    std::vector<double> m_results;
    std::vector<int16_t> m_table;
};

// A number as the working text writes it: "%f" with "@" for a minus sign, whatever the locale.
std::string FormatCalcNumber(double value);
// A number token of the working text ("@" for minus), read as its longest valid prefix.
double ParseCalcNumber(const std::string& token);
