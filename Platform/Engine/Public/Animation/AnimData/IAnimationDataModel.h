#pragma once

#include "CoreMinimal.h"

/** Read access to the keyed data of an animation sequence: frames, bone tracks and curves. */
class IAnimationDataModel
{
public:
	virtual ~IAnimationDataModel() = default;

	virtual double GetPlayLength() const = 0;
	virtual int32 GetNumberOfFrames() const = 0;
	virtual int32 GetNumberOfKeys() const = 0;
	virtual int32 GetNumBoneTracks() const = 0;
	virtual int32 GetNumberOfFloatCurves() const = 0;
};
