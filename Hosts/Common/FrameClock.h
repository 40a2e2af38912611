#pragma once

namespace Hosts {

// A host's frame loop on the clock: how many fixed steps a displayed frame
// runs, and the fraction of the next step the clock has reached, at which
// the frame is drawn. Only the drawing reads it; the steps stay whole.
class FrameClock {
public:
    explicit FrameClock(double stepSeconds, int maxCatchUpSteps = 4)
        : mStep(stepSeconds), mMaxCatchUp(maxCatchUpSteps) {}

    // Starts counting from now (after a pause, a hidden page).
    void reset(double nowSeconds) {
        mLast = nowSeconds;
        mPending = 0.0;
    }
    // The steps due by now; a stall longer than the catch-up is dropped
    // rather than replayed in a burst.
    int advance(double nowSeconds) {
        mPending += nowSeconds - mLast;
        mLast = nowSeconds;
        if (mPending < 0.0) mPending = 0.0;
        int steps = 0;
        while (mPending >= mStep && steps < mMaxCatchUp) {
            mPending -= mStep;
            ++steps;
        }
        if (mPending >= mStep) mPending = 0.0;
        return steps;
    }
    // 0 right after a step, towards 1 as the next one comes.
    float getFraction() const { return static_cast<float>(mPending / mStep); }
    // Seconds until the next step is due.
    double getTimeToNextStep() const { return mStep - mPending; }

private:
    double mStep;
    int mMaxCatchUp;
    double mLast = 0.0;
    double mPending = 0.0;
};

}  // namespace Hosts
