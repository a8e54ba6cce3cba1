# Colour-temperature lights (a white and a warm white channel).


class ZorvColorTemp(CustomCluster, Color):
    """A Color cluster that offers colour temperature only, 153..500 mired."""

    cluster_id = Color.cluster_id
    _CONSTANT_ATTRIBUTES = {
        Color.attributes_by_name["color_capabilities"].id: Color.ColorCapabilities.Color_temperature,
        Color.attributes_by_name["color_temp_physical_min"].id: 153,
        Color.attributes_by_name["color_temp_physical_max"].id: 500,
    }
