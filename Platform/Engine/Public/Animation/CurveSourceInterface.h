#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"

/** The class object of the interface of objects that give curves by name (a curve source node binds to one). */
class UCurveSourceInterface : public UInterface
{
	DECLARE_CLASS_INTRINSIC(UCurveSourceInterface, UInterface, CLASS_Abstract | CLASS_Interface | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCurveSourceInterface() = default;
};

/** Implemented by objects that give curves, found by the name they bind by. */
class ICurveSourceInterface
{
public:
	using UClassType = UCurveSourceInterface;

	/** The binding name clients opt in to: "Default". */
	static ENGINE_API const FName DefaultBinding;

	virtual ~ICurveSourceInterface() = default;
};
