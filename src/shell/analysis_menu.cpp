// The "&Data Analysis" menu and the view commands its items run.
#include "shell/analysis_menu.h"

#include <wx/menu.h>

#include "analysis/analysis_commands.h"
#include "analysis/analysis_mode.h"
#include "analysis/channel_transformations.h"
#include "analysis/curve_fit_commands.h"
#include "analysis/transforms.h"
#include "shell/form_test.h"
#include "shell/main_menu.h"

// Builds the data analysis menu and carries out the commands behind its items.
// CreateDataAnalysisMenu turns command ids into menu ids with MenuItemId, while RunAnalysisCommand
// takes the plain command id and calls the matching handler on the view. A new analysis item
// therefore needs both an entry in the menu and a case in the dispatcher. The per-sample
// transforms differ: their items and their dispatch both work from TransformSpec entries instead
// of ids listed by hand.
wxMenu* CreateDataAnalysisMenu() {
    auto* menu = new wxMenu;
    menu->Append(MenuItemId(kCommandDifferentiation), "Differentiation");
    menu->Append(MenuItemId(kCommandDifferentiationSlowVaryingRate), "Differentiation (Slow Varying Rate)");
    menu->Append(MenuItemId(kCommandIntegration), "Integration");
    menu->AppendSeparator();
    menu->Append(MenuItemId(kCommandStatistics), "Statistics");
    menu->Append(MenuItemId(kCommandInstantaneousFrequency), "Instantaneous Frequency");
    menu->AppendSeparator();
    menu->Append(MenuItemId(kCommandLinearRegression), "Linear Regression");
    // AppendSubMenu hands a sub-menu to its parent, which deletes it, so neither this one nor the
    // two further down are freed here. The caller has only the returned top menu to look after.
    auto* fitting = new wxMenu;
    fitting->Append(MenuItemId(kCommandFitPolynomial), "Polynomial A+BX+CX^2+...");
    fitting->Append(MenuItemId(kCommandFitInversePolynomial), "Inverse A+B/X+C/X^2+...");
    fitting->Append(MenuItemId(kCommandFitInversePower), "A/X^n");
    fitting->AppendSeparator();
    fitting->Append(MenuItemId(kCommandFitExponential), "A exp ( B X )");
    fitting->Append(MenuItemId(kCommandFitExponentialPlusC), "A exp ( B X ) + C");
    fitting->Append(MenuItemId(kCommandFitExponentialRise), "A ( 1 - exp ( B X ) ) + C");
    fitting->Append(MenuItemId(kCommandFitSine), "A sin( B ( x - C ) ) + D");
    menu->AppendSubMenu(fitting, "Curve Fitting");
    menu->Append(MenuItemId(kCommandLinearTransformation), "Linear Transformation...");
    menu->AppendSeparator();
    // Unlike the analysis commands around it, this id has no case in the switch of
    // RunAnalysisCommand.
    menu->Append(MenuItemId(ID_FUNCTION_CALCULATOR), "Function Calculator");
    menu->AppendSeparator();
    auto* options = new wxMenu;
    options->Append(MenuItemId(kCommandOriginalDataOnly), "Original Data Only");
    options->Append(MenuItemId(kCommandProcessedDataOnly), "Processed Data only");
    // wxWidgets takes a single & as the mark of the shortcut letter, so && is needed to show one
    // ampersand.
    options->Append(MenuItemId(kCommandOriginalAndProcessedOverlap), "Original && Processed Data (Overlap)");
    options->Append(MenuItemId(kCommandOriginalAndProcessedSeparate), "Original && Processed Data (Separate)");
    menu->AppendSubMenu(options, "View Options");
    menu->Append(MenuItemId(kCommandExitDataAnalysis), "Exit Data Analysis Mode");
    menu->AppendSeparator();
    auto* greyed = new wxMenu;
    // The items follow the order of Transforms(), so a transform added there appears without a
    // change to this function.
    for (const TransformSpec& t : Transforms()) greyed->Append(MenuItemId(t.commandId), t.menuText);
    greyed->Append(MenuItemId(kCommandDifferentiationBouncingMotion), "Differentiation (Bouncing Motion)");
    greyed->Append(MenuItemId(kCommandDataTransformation), "Data Transformation...");
    wxMenuItem* untitled = menu->AppendSubMenu(greyed, " ");
    // Disabling the parent item keeps the whole sub-menu from opening, so its items need not be
    // disabled one by one. RunAnalysisCommand still handles their commands if an id reaches it
    // another way.
    untitled->Enable(false);
    return menu;
}

// Tries the commands with a case of their own first, then the transforms. The result tells whether
// the id was recognised, not whether the handler achieved anything.
bool RunAnalysisCommand(CFormTest& view, int commandId) {
    switch (commandId) {
        case kCommandExitDataAnalysis: view.OnExitDataAnalysisMode(); return true;
        case kCommandOriginalDataOnly: view.OnViewOriginalDataOnly(); return true;
        case kCommandProcessedDataOnly: view.OnViewProcessedDataOnly(); return true;
        case kCommandOriginalAndProcessedOverlap: view.OnViewOriginalAndProcessedOverlap(); return true;
        case kCommandOriginalAndProcessedSeparate: view.OnViewOriginalAndProcessedSeparate(); return true;
        case kCommandDifferentiation: view.OnDifferentiation(); return true;
        case kCommandDifferentiationSlowVaryingRate: view.OnDifferentiationSlowVaryingRate(); return true;
        case kCommandDifferentiationBouncingMotion: view.OnDifferentiationBouncingMotion(); return true;
        case kCommandIntegration: view.OnIntegration(); return true;
        case kCommandStatistics: view.OnStatistics(); return true;
        case kCommandInstantaneousFrequency: view.OnInstantaneousFrequency(); return true;
        // The regression and the fits share one entry point, and the id passed along tells them
        // apart. kCommandFitPowerTerm is accepted too, although the menu has no item for it.
        case kCommandLinearRegression:
        case kCommandFitPolynomial:
        case kCommandFitInversePolynomial:
        case kCommandFitInversePower:
        case kCommandFitPowerTerm:
        case kCommandFitExponential:
        case kCommandFitExponentialPlusC:
        case kCommandFitExponentialRise:
        case kCommandFitSine: view.RunCurveFitCommand(commandId); return true;
        case kCommandLinearTransformation:
        case kCommandDataTransformation:
        case kCommandReorientateGraph:
        case kCommandEnlargement: view.RunTransformCommand(commandId); return true;
        // Breaking instead of returning false lets the remaining ids reach the transform lookup
        // below.
        default: break;
    }
    const TransformSpec* transform = TransformForCommand(commandId);
    if (!transform) return false;
    // A new TransformKind needs a case here: there is no default, and the function returns true
    // after the switch whether or not a handler ran.
    switch (transform->kind) {
        case TransformKind::Absolute: view.OnAbsolute(); break;
        case TransformKind::Arccosine: view.OnArccosine(); break;
        case TransformKind::Arcsine: view.OnArcsine(); break;
        case TransformKind::Arctangent: view.OnArctangent(); break;
        case TransformKind::Cosine: view.OnCosine(); break;
        case TransformKind::Exponent: view.OnExponent(); break;
        case TransformKind::Inverse: view.OnInverse(); break;
        case TransformKind::Logarithm: view.OnLogarithm(); break;
        case TransformKind::Logarithm10: view.OnLogarithmBase10(); break;
        case TransformKind::Sine: view.OnSine(); break;
        case TransformKind::Square: view.OnSquare(); break;
        case TransformKind::SquareRoot: view.OnSquareRoot(); break;
        case TransformKind::Tangent: view.OnTangent(); break;
    }
    return true;
}
