    # _attr_value_id_: _attr_description_ (_attr_unit_), attribute _attr_hex_ of cluster _cluster_hex_ on endpoint _endpoint_hex_
    cluster_id = _cluster_hex_
    name = "_custer_prefix_ endpoint _endpoint_"
    ep_attribute = _custer_handler_name_ + "__endpoint_"
    zorv_sensor__attr_dec_ = ZorvSensorInfo(
        _attr_dec_, "_attr_value_id_", "_attr_description_", "_attr_unit_",
        _attr_device_class_, _attr_state_class_, "_attr_icon_"
    )
