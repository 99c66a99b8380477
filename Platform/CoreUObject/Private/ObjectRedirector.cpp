#include "UObject/ObjectRedirector.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UObjectRedirector, UObject, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("DestinationObject"), &UObjectRedirector::DestinationObject);
})
