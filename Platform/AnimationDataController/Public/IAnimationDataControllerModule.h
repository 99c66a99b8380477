#pragma once

#include "Animation/AnimData/IAnimationDataController.h"
#include "Modules/ModuleInterface.h"
#include "UObject/Package.h"

/** Makes the controllers that change animation data models; the engine opens this module at start-up. */
class IAnimationDataControllerModule : public IModuleInterface
{
public:
	/** A new controller, with the outer given, as its interface. */
	virtual TScriptInterface<IAnimationDataController> GetController(UObject* Outer = GetTransientPackage()) = 0;
};
