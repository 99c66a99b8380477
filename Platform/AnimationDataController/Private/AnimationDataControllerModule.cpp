/*
 * Supplies the module through which other code gets a UAnimDataController; each GetController call
 * makes a new one, which has no model until SetModel is called.
 */
#include "IAnimationDataControllerModule.h"
#include "AnimDataController.h"
#include "Modules/ModuleManager.h"

class FAnimationDataControllerModule : public IAnimationDataControllerModule
{
	virtual TScriptInterface<IAnimationDataController> GetController(UObject* Outer = GetTransientPackage()) override
	{
		check(Outer);
		UAnimDataController* AnimController = NewObject<UAnimDataController>(Outer);
		return TScriptInterface<IAnimationDataController>(AnimController);
	}
};

IMPLEMENT_MODULE(FAnimationDataControllerModule, AnimationDataController)
