#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

// The transform channel a control rig import maps a control's channel to. The sequencer's tools have no C++ here; the
// type exists so that scripts and node text naming it resolve.
enum class FTransformChannelEnum : uint8
{
	TranslateX,
	TranslateY,
	TranslateZ,
	RotateX,
	RotateY,
	RotateZ,
	ScaleX,
	ScaleY,
	ScaleZ,
};

IMPLEMENT_INTRINSIC_ENUM(FTransformChannelEnum, TEXT("/Script/MovieSceneTools"), "FTransformChannelEnum", UEnum::ECppForm::EnumClass,
	{{TEXT("TranslateX"), 0}, {TEXT("TranslateY"), 1}, {TEXT("TranslateZ"), 2}, {TEXT("RotateX"), 3}, {TEXT("RotateY"), 4}, {TEXT("RotateZ"), 5},
		{TEXT("ScaleX"), 6}, {TEXT("ScaleY"), 7}, {TEXT("ScaleZ"), 8}})

IMPLEMENT_MODULE(FDefaultModuleImpl, MovieSceneTools)
