/*
  ##BD_BEGIN
  Writes one order as a web page. The page it sends:
  <veltrane:xml>
<style type="text/css">
  .order { border: 1px solid #ccc; font-family: Verdana, sans-serif; }
  td.total { color: #900; text-align: right; }
</style>
<!-- the order header -->
<div class="order" title='Order <%= OrderId %>'>
  <b>Order</b> &amp; its lines
  <a href="lines.asp?id=<%= OrderId %>" target=_blank>lines</a>
</div>
<script language="javascript">
  // totals the lines of the page
  var total = 0;
  for (var i = 0; i < lines.length; i++) { total += lines[i].amount; }
  var label = 'it\'s "done"';
</script>
<%
  ' the order asked for
  Dim n : n = Request("id")
%>
<data><![CDATA[ amount < 100 && region = "EU" ]]></data>
  </veltrane:xml>
  ##BD_END
*/
CREATE PROCEDURE dbo.RenderOrder
    @OrderId int
AS
BEGIN
    SELECT OrderId, CustomerId, OrderedOn, Amount
    FROM dbo.Orders
    WHERE OrderId = @OrderId
END
GO
