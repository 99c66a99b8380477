#pragma once

#include "CoreTypes.h"
#include "Misc/FrameNumber.h"
#include "UObject/Interface.h"
#include "Animation/AnimData/IAnimationDataModel.h"

/** The class object of the data controller interface. */
class UAnimationDataController : public UInterface
{
	DECLARE_CLASS_INTRINSIC(UAnimationDataController, UInterface, CLASS_Abstract | CLASS_Interface | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimationDataController() = default;
};

/**
 * The only writer of an animation's data model. Every change is broadcast on the model's modified event, which
 * the owning sequence follows (its play length among others).
 */
class IAnimationDataController
{
public:
	using UClassType = UAnimationDataController;

	virtual ~IAnimationDataController() = default;

	/** Sets the model this controller changes. */
	virtual void SetModel(TScriptInterface<IAnimationDataModel> InModel) = 0;
	virtual TScriptInterface<IAnimationDataModel> GetModelInterface() const = 0;

	/** Sets the number of frames (frames are added or removed at the end); broadcasts SequenceLengthChanged. */
	virtual void SetNumberOfFrames(FFrameNumber NewLengthInFrames, bool bShouldTransact = true) = 0;

	/** Adds a track for the bone and broadcasts TrackAdded; a track of that name stays as it is (with a warning). */
	virtual bool AddBoneCurve(FName BoneName, bool bShouldTransact = true) = 0;

	/** Marks the model as filled with its first data; broadcasts Populated. */
	virtual void NotifyPopulated() = 0;

	/** Initializes model data structures. */
	virtual void InitializeModel() = 0;
};
