/*
 * Declares the controller that edits a UAnimDataModel through the IAnimationDataController
 * interface. SetModel fills both private members from the same object, and the editing methods
 * then use them.
 */
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimData/IAnimationDataController.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UAnimDataModel;

/** The engine's data controller: changes a UAnimDataModel and broadcasts each change on the model's notifier. */
class ANIMATIONDATACONTROLLER_API UAnimDataController : public UObject, public IAnimationDataController
{
	DECLARE_CLASS_INTRINSIC(UAnimDataController, UObject, CLASS_Native, TEXT("/Script/AnimationDataController"))

public:
	UAnimDataController() = default;

	virtual void SetModel(TScriptInterface<IAnimationDataModel> InModel) override;
	virtual TScriptInterface<IAnimationDataModel> GetModelInterface() const override { return ModelInterface; }
	virtual void SetNumberOfFrames(FFrameNumber Length, bool bShouldTransact = true) override;
	virtual bool AddBoneCurve(FName BoneName, bool bShouldTransact = true) override;
	virtual void NotifyPopulated() override;
	virtual void InitializeModel() override {}

private:
	/* The model as its concrete class, for direct access to its members; being weak, it does not
	   keep the model alive and reads as null once the model is destroyed. */
	TWeakObjectPtr<UAnimDataModel> Model;
	TScriptInterface<IAnimationDataModel> ModelInterface;
};
