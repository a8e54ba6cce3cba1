# Button inputs: the firmware sends the click count as the present value of a
# MultistateInput cluster; each click becomes a device-automation event.
ZORV_CLICKS = {
    0: COMMAND_RELEASE,
    1: COMMAND_SINGLE,
    2: COMMAND_DOUBLE,
    3: COMMAND_TRIPLE,
    4: COMMAND_HOLD,
}


class ZorvMultistateInput(CustomCluster, MultistateInput):
    """Button clicks as device-automation events."""

    cluster_id = MultistateInput.cluster_id

    def _update_attribute(self, attrid, value):
        super()._update_attribute(attrid, value)
        if attrid == MultistateInput.attributes_by_name["present_value"].id:
            command = ZORV_CLICKS.get(int(value))
            if command is not None:
                self.listener_event("zha_send_event", command, {"value": value})
