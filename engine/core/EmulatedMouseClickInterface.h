#pragma once
// A target of the emulated pointer: it is offered the pointer's click at a point in game
// coordinates and answers whether it took it.
namespace engine::core {

class EmulatedMouseClickInterface {
public:
    virtual ~EmulatedMouseClickInterface() = default;
    virtual bool registerClick(double x, double y) = 0;
};

} // namespace engine::core
