#pragma once

// Base of an implementation registered with IModularFeatures.
class IModularFeature
{
public:
	virtual ~IModularFeature() = default;
};
