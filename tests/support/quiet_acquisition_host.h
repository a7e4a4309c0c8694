// An acquisition host that answers every request of the shared reset and keeps what a loaded file hands it.
#pragma once

#include "state/acquisition_setup.h"

namespace testing_support {

class QuietAcquisitionHost : public AcquisitionHost {
public:
    void MakeInstallFolderCurrent() override {}
    void OnScopeOnOff() override {}
    void ClearFitResults() override {}
    bool ExitDataAnalysis() override { return true; }
    void ClearPhotogateMotion() override {}
    void ClearDropCounter() override {}
    void ClearChannelReadouts() override {}
    void OnClearMeasurements() override {}
    void Repaint() override {}
    void RestartLoggerPollTimer(int) override {}
    void ShowSamplingRadios(bool) override {}
    void WriteTimeBaseControls() override {}
    void UpdateScaleControls() override {}
    int LoggerViewRate() override { return 0; }
    void KeepFileGeneratorSettings(int channel, int sinc) override {
        generatorChannel = channel;
        sincInt = sinc;
    }
    // What the last opened file's header handed over.
    int generatorChannel = 0;
    int sincInt = 0;
};

}  // namespace testing_support
