#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

// Whether a mapped element of a control rig component drives the rig or is driven by it. The rigs themselves have no
// C++ here: the component and its dispatchers come from the engine catalogue's "/Script/ControlRig" section, built
// once this module has registered its package.
enum class EControlRigComponentMapDirection : uint8
{
	Input,
	Output,
};

IMPLEMENT_INTRINSIC_ENUM(EControlRigComponentMapDirection, TEXT("/Script/ControlRig"), "EControlRigComponentMapDirection", UEnum::ECppForm::EnumClass,
	{{TEXT("Input"), 0}, {TEXT("Output"), 1}})

IMPLEMENT_MODULE(FDefaultModuleImpl, ControlRig)
